# What the release command and the verifier share, sourced by both: the Debian packages whose versions make the
# executable's bytes, and the proof that a signed file is a given build plus a signature. Sourcing defines the list
# and the functions only.
#   dorar_root   the repository (found from this file's path when not set)

dorar_root=${dorar_root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

# The same commit with the same settings gives the same bytes with the same versions of these.
toolchain_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev
                    cmake ninja-build)

installed_version() {
  dpkg-query -W -f='${Version}' "$1" 2>/dev/null || echo "not installed"
}

# Whether the Authenticode digest that FILE's signature signs is FILE's own, as osslsigncode computes it; its
# report goes to REPORT. The chain is not asked about here: it may end at an authority that this system's
# list lacks, which says nothing of the bytes. No revocation list is fetched.
digest_matches() {
  local file=$1 report=$2 signed calculated
  osslsigncode verify -ignore-cdp -in "$file" >"$report" 2>&1 || true
  signed=$(sed -n 's/^Current message digest *: *\([0-9A-Fa-f]*\).*/\1/p' "$report")
  calculated=$(sed -n 's/^Calculated message digest *: *\([0-9A-Fa-f]*\).*/\1/p' "$report")
  [ -n "$signed" ] && [ "$signed" = "$calculated" ]
}

# Writes the certificates of FILE's signature, one file each, to FOLDER/1.pem, FOLDER/2.pem, ... and prints the
# path of the signer's own, the one that osslsigncode reports by serial number.
signature_certificates() {
  local file=$1 folder=$2 serial certificate
  mkdir -p "$folder"
  osslsigncode verify -ignore-cdp -in "$file" >"$folder/verify.log" 2>&1 || true
  serial=$(sed -n "/^Signer's certificate:/,/Serial/ s/^[[:space:]]*Serial : //p" "$folder/verify.log" | head -n 1)
  osslsigncode extract-signature -pem -in "$file" -out "$folder/signature.pem" >/dev/null 2>&1 || return 1
  openssl pkcs7 -in "$folder/signature.pem" -print_certs |
    awk -v folder="$folder" '/BEGIN CERTIFICATE/ { n++ } n { print >(folder "/" n ".pem") }'
  for certificate in "$folder"/[0-9]*.pem; do
    if [ "$(openssl x509 -in "$certificate" -noout -serial)" = "serial=$serial" ]; then
      echo "$certificate"
      return 0
    fi
  done
  return 1
}

certificate_subject() {
  openssl x509 -in "$1" -noout -subject -nameopt RFC2253 | sed 's/^subject=//'
}

# Whether GIVEN is the build OWN plus a signature: the two differ only where a signing tool writes (tools/pe_file.py)
# and GIVEN's signature, attached to OWN, signs OWN's digest. Otherwise prints what differs. Scratch files go to
# FOLDER.
same_build_plus_signature() {
  local own=$1 given=$2 folder=$3
  python3 "$dorar_root/tools/pe_file.py" compare "$own" "$given" >"$folder/compare.log" || {
    cat "$folder/compare.log"
    return 1
  }
  rm -f "$folder/given.sig" "$folder/attached.exe"
  if ! osslsigncode extract-signature -in "$given" -out "$folder/given.sig" >/dev/null 2>&1; then
    echo "its signature cannot be read"
    return 1
  fi
  # attach-signature also checks the chain against this system's authorities; the bytes it writes are what counts.
  osslsigncode attach-signature -sigin "$folder/given.sig" -in "$own" -out "$folder/attached.exe" >/dev/null 2>&1 ||
    true
  if [ ! -s "$folder/attached.exe" ] || ! digest_matches "$folder/attached.exe" "$folder/attached.verify"; then
    echo "its signature signs another file: the digest it signs is not this build's"
    return 1
  fi
}
