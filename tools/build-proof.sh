# What the release command and the verifier share, sourced by both: the Debian packages whose versions make the
# executable's bytes, the one check of a signature, and the proof that a signed file is a given build plus a
# signature. Sourcing defines the list and the functions only.
#   dorar_root   the repository (found from this file's path when not set)

dorar_root=${dorar_root:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

# The same commit with the same settings gives the same bytes with the same versions of these.
toolchain_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev libz-mingw-w64-dev
                    cmake ninja-build)

CODE_SIGNING=1.3.6.1.5.5.7.3.3

installed_version() {
  dpkg-query -W -f='${Version}' -- "$1" 2>/dev/null || echo "not installed"
}

# Prints its arguments with every control character made visible (^[ for an escape, M- before a byte above
# ASCII): text from a download, a BUILDINFO or a certificate never reaches a terminal as it is.
visible() {
  printf '%s\n' "$*" | LC_ALL=C cat -v
}

certificate_subject() {
  openssl x509 -in "$1" -noout -subject -nameopt RFC2253 | sed 's/^subject=//'
}

certificate_issuer() {
  openssl x509 -in "$1" -noout -issuer -nameopt RFC2253 | sed 's/^issuer=//'
}

certificate_date() {
  openssl x509 -in "$1" -noout "-$2" | sed 's/^[a-zA-Z]*=//'
}

# check_signature FILE FOLDER
# The one check of a signature, for signing, for adopting a file signed elsewhere and for verifying a download:
# the certificate table holds the PKCS#7 and only its padding (tools/pe_file.py; FILE may also be a script that
# osslsigncode signs), there is exactly one signer and no nested signature, the signer's certificate carries the
# code-signing usage itself (tools/signature.py), it is valid at the signing time (its time stamp's when this
# system's authorities vouch for the time-stamp authority, or now), as are the issuers that the signature carries,
# each signed by the next, and osslsigncode accepts the signature, with SHA-256 as its digest and the signed digest
# equal to the one it computes. osslsigncode is given every certificate
# that the signature carries as trusted: this asks whether the signature holds and signs FILE, not whether this
# system knows its issuer (the root may be missing from its list, which says nothing of the bytes). Who signed
# is for the reader to judge from the subject and the fingerprint. No revocation list is fetched.
# Prints what it proved, a line each: "signer", "issued by", "fingerprint" and "time stamp", each followed by a
# colon and a space; leaves the signer's certificate in FOLDER/chain-1.pem. Otherwise prints why, returns 1.
check_signature() {
  local file=$1 folder=$2 answer usages certificate subject top chain=() log=$2/verify.log when at
  local not_before not_after stamp_by stamp_certificate= unvouched= accepted=1 signed calculated
  mkdir -p "$folder"
  if [ "$(head -c 2 -- "$file")" = MZ ]; then
    answer=$(python3 "$dorar_root/tools/pe_file.py" signature "$file" "$folder/signature.der") || {
      [ $? -eq 3 ] && echo "it carries no signature" || echo "$answer"
      return 1
    }
  elif ! osslsigncode extract-signature -in "$file" -out "$folder/signature.der" >/dev/null 2>&1; then
    echo "it carries no signature"
    return 1
  fi
  usages=$(python3 "$dorar_root/tools/signature.py" read "$folder/signature.der" "$folder") || {
    echo "$usages"
    return 1
  }
  for certificate in "$folder"/chain-*.pem; do
    chain+=("$certificate")
  done
  subject=$(certificate_subject "${chain[0]}")
  top=${chain[-1]}
  grep -qxF "$CODE_SIGNING" <<<"$usages" || {
    usages=$(echo $usages)
    usages=${usages// /, }
    echo "the certificate $subject is not for code signing (its extended key usages: ${usages:-none})"
    return 1
  }

  # The system's authorities too, for a signature that does not carry its signer's issuer.
  for certificate in "$folder"/carried-*.pem; do
    openssl x509 -in "$certificate" -addtrust anyExtendedKeyUsage -trustout
  done >"$folder/trusted.pem"
  cat /etc/ssl/certs/ca-certificates.crt >>"$folder/trusted.pem" 2>/dev/null || true
  osslsigncode verify -ignore-cdp -CAfile "$folder/trusted.pem" -TSA-CAfile "$folder/trusted.pem" -in "$file" \
    >"$log" 2>&1 || accepted=0

  # osslsigncode's reasons, as OpenSSL gives them: the last error of the signature's check or of the time stamp's.
  failure() {
    sed -n "/$1/ { s/^.*Verify error: //p; t; s/^[^:]*:error:[0-9A-F]*:[^:]*:[^:]*:\([^:]*\):.*/\1/p }" "$log" |
      tail -n 1
  }
  signed=$(sed -n 's/^Current message digest *: *\([0-9A-Fa-f]*\).*/\1/p' "$log")
  calculated=$(sed -n 's/^Calculated message digest *: *\([0-9A-Fa-f]*\).*/\1/p' "$log")
  [ -n "$signed" ] && [ "$signed" = "$calculated" ] || {
    echo "the digest that its signature signs is not the file's own: the file was changed after it was signed"
    return 1
  }
  answer=$(sed -n 's/^Message digest algorithm *: *//p' "$log" | sort -u)
  [ "$answer" = SHA256 ] || {
    echo "its digest is $(echo $answer), not SHA-256"
    return 1
  }
  # A changed signature value is told as such, before the time stamp that countersigns it fails too.
  if grep -q "PKCS7_signatureVerify" "$log"; then
    echo "osslsigncode does not accept its signature ($(failure PKCS7_signatureVerify))"
    return 1
  fi

  # The time it was signed: its time stamp's, or else now. osslsigncode accepts a signature whose time stamp fails
  # its own check, so the time stamp must pass that check here before its time counts.
  when=$(sed -n 's/^[[:space:]]*Timestamp time: //p' "$log" | head -n 1)
  if grep -q "^Timestamp Server Signature verification:" "$log"; then
    grep -q "^Timestamp Server Signature verification: ok" "$log" || {
      answer=$(failure 'CMS routines')
      echo "osslsigncode does not accept its time stamp${answer:+ ($answer)}"
      return 1
    }
  fi
  if [ -n "$when" ]; then
    # osslsigncode names the authority in OpenSSL's old one-line form; the carried certificate gives it as the
    # others are named.
    stamp_by=$(awk '/^Timestamp verified using:/ { on = 1 } on && /Signer #0:/ { mine = 1 }
                    mine && /Subject:/ { sub(/^[[:space:]]*Subject: */, ""); print; exit }' "$log")
    for certificate in "$folder"/carried-*.pem; do
      if [ "$(openssl x509 -in "$certificate" -noout -subject -nameopt compat | sed 's/^subject=//')" = "$stamp_by" ]
      then
        stamp_by=$(certificate_subject "$certificate")
        stamp_certificate=$certificate
        break
      fi
    done
    # The signature carries its time-stamp authority's certificates itself, so anybody could stamp a time of their
    # choosing: the time counts only when this system's authorities vouch for the stamping one, for time stamping,
    # at that time. Otherwise the certificate must be valid now, as without a time stamp.
    at=$(date -u -d "$when" +%s)
    if [ -z "$stamp_certificate" ] ||
       ! openssl verify -attime "$at" -purpose timestampsign -CAfile /etc/ssl/certs/ca-certificates.crt \
         -untrusted <(cat "$folder"/carried-*.pem) "$stamp_certificate" >/dev/null 2>&1; then
      at=$(date -u +%s)
      unvouched=", which no authority of this system vouches for, so the certificate was checked as valid now"
    fi
  else
    at=$(date -u +%s)
  fi
  not_before=$(certificate_date "${chain[0]}" startdate)
  not_after=$(certificate_date "${chain[0]}" enddate)
  [ "$(date -u -d "$not_before" +%s)" -le "$at" ] || {
    echo "the certificate $subject is not valid yet: it starts on $not_before"
    return 1
  }
  [ "$(date -u -d "$not_after" +%s)" -ge "$at" ] || {
    if [ -z "$when" ]; then
      echo "the certificate $subject expired on $not_after"
    elif [ -n "$unvouched" ]; then
      echo "the certificate $subject expired on $not_after (its time stamp, $when, is by $stamp_by, which no" \
        "authority of this system vouches for)"
    else
      echo "the certificate $subject expired on $not_after, before its time stamp $when"
    fi
    return 1
  }
  if ! answer=$(openssl verify -attime "$at" -partial_chain -trusted "$top" -untrusted <(cat "${chain[@]}") \
                  "${chain[0]}" 2>&1); then
    echo "the certificates of its signature do not lead from $subject up to $(certificate_subject "$top"):" \
      "$(sed -n 's/^error [0-9]* at [0-9]* depth lookup: //p' <<<"$answer" | head -n 1)"
    return 1
  fi

  local issuer
  issuer=$(certificate_issuer "$top")
  if [ "$accepted" -eq 0 ] && [ "$issuer" != "$(certificate_subject "$top")" ] &&
     [ "$(failure 'PKCS7 routines')" = "unable to get local issuer certificate" ]; then
    echo "it does not carry the certificate of $issuer, which issued $(certificate_subject "$top"), and this" \
      "system's authorities do not hold it either"
    return 1
  fi
  if [ "$accepted" -eq 0 ]; then
    echo "osslsigncode does not accept its signature ($(failure 'PKCS7 routines'))"
    return 1
  fi
  echo "signer: $subject"
  answer=
  for certificate in "${chain[@]:1}"; do
    answer+="${answer:+, then }$(certificate_subject "$certificate")"
  done
  if [ ${#chain[@]} -gt 1 ]; then
    echo "issued by: $answer (the top certificate that the signature carries)"
  elif [ "$issuer" = "$subject" ]; then
    echo "issued by: itself (self-signed)"
  else
    echo "issued by: $issuer, whose certificate the signature does not carry"
  fi
  echo "fingerprint: $(openssl x509 -in "${chain[0]}" -noout -fingerprint -sha256 | sed 's/^.*=//')"
  if [ -n "$when" ]; then
    echo "time stamp: $when, by ${stamp_by:-an authority that osslsigncode does not name}$unvouched"
  else
    echo "time stamp: none (the certificate was checked as valid now)"
  fi
}

# Whether GIVEN is the build OWN plus a signature: the two differ only where a signing tool writes
# (tools/pe_file.py), so the digest that GIVEN's signature signs, which check_signature has found to be GIVEN's
# own, is OWN's too. Otherwise prints what differs. Scratch files go to FOLDER.
same_build_plus_signature() {
  local own=$1 given=$2 folder=$3
  python3 "$dorar_root/tools/pe_file.py" compare "$own" "$given" >"$folder/compare.log" || {
    cat "$folder/compare.log"
    return 1
  }
}
