# The ways to sign a release and their checks, sourced by tools/release.sh after tools/build-proof.sh: which way
# the environment names, the key's settings as osslsigncode options, the check of the key before building, the
# signing itself, and the proof that a file signed elsewhere is the build. Each function hands back what it
# found, printed or into the array that its caller names, and stops the release through release.sh's fail() on
# a fault; nothing here keeps a value between calls.
#
# The secret (the PKCS#12 password or the token's PIN) is passed as a value and reaches each tool through a pipe
# of its own, <(printf ...), a /dev/fd/N that bash makes for that one command (printf is bash's own, so it is on
# no command line either): no file holds it, and nothing of it is left behind however the release ends.

readable() { [ -f "$1" ] && [ -r "$1" ]; }

# Prints the way to sign that the environment names: unsigned, pkcs12, pkcs11 or adopt.
signing_way() {
  local setting
  if [ -n "${DORAR_SIGN_ADOPT:-}" ]; then
    for setting in DORAR_SIGN_PKCS12 DORAR_SIGN_PKCS11_MODULE DORAR_SIGN_PKCS11_KEY DORAR_SIGN_PKCS11_CERT \
                   DORAR_SIGN_PASSWORD_FILE DORAR_SIGN_CHAIN DORAR_SIGN_TIMESTAMP_URL; do
      [ -z "${!setting:-}" ] ||
        fail "DORAR_SIGN_ADOPT publishes a file signed elsewhere as it is, so $setting has no part in it: unset it"
    done
    echo adopt
  elif [ -n "${DORAR_SIGN_PKCS11_MODULE:-}${DORAR_SIGN_PKCS11_KEY:-}${DORAR_SIGN_PKCS11_CERT:-}" ]; then
    [ -z "${DORAR_SIGN_PKCS12:-}" ] || fail "DORAR_SIGN_PKCS12 and DORAR_SIGN_PKCS11_*: name one key, not two"
    echo pkcs11
  elif [ -n "${DORAR_SIGN_PKCS12:-}${DORAR_SIGN_PASSWORD_FILE:-}${DORAR_SIGN_CHAIN:-}${DORAR_SIGN_TIMESTAMP_URL:-}" ]
  then
    echo pkcs12
  else
    echo unsigned
  fi
}

# The check before building signs a PowerShell script, and the proofs read osslsigncode's report of a signature:
# both as the version that the release is tested with does them.
require_osslsigncode() {
  local version
  version=$(osslsigncode --version | sed -n '1s/^osslsigncode \([0-9.]*\).*/\1/p')
  dpkg --compare-versions "${version:-0}" ge 2.9 ||
    fail "osslsigncode ${version:-of an unknown version} is installed; signing needs 2.9 or later (bookworm-backports)"
}

# The setting that names the certificate of WAY's key, as messages name it.
certificate_setting() {
  [ "$1" = pkcs12 ] && echo DORAR_SIGN_PKCS12 || echo DORAR_SIGN_PKCS11_CERT
}

# key_options WAY OPTIONS: checks the settings of WAY's key (pkcs12 or pkcs11) and its password file, and puts the
# osslsigncode options that name the key, its certificate and DORAR_SIGN_CHAIN into the array named OPTIONS.
key_options() {
  local way=$1 setting
  local -n options=$2
  options=()
  if [ "$way" = pkcs12 ]; then
    [ -n "${DORAR_SIGN_PKCS12:-}" ] ||
      fail "DORAR_SIGN_PKCS12 is not set: name the certificate file to sign with (or the token's DORAR_SIGN_PKCS11_*)"
    [ -n "${DORAR_SIGN_PASSWORD_FILE:-}" ] ||
      fail "DORAR_SIGN_PASSWORD_FILE is not set: name the file holding the certificate's password"
    readable "$DORAR_SIGN_PKCS12" || fail "DORAR_SIGN_PKCS12: no certificate file at $DORAR_SIGN_PKCS12"
    options=(-pkcs12 "$DORAR_SIGN_PKCS12")
  else
    for setting in DORAR_SIGN_PKCS11_MODULE DORAR_SIGN_PKCS11_KEY DORAR_SIGN_PKCS11_CERT; do
      [ -n "${!setting:-}" ] ||
        fail "$setting is not set: a key in a token needs the module, the key and the certificate"
    done
    [ -n "${DORAR_SIGN_PASSWORD_FILE:-}" ] ||
      fail "DORAR_SIGN_PASSWORD_FILE is not set: name the file holding the token's PIN"
    readable "$DORAR_SIGN_PKCS11_MODULE" ||
      fail "DORAR_SIGN_PKCS11_MODULE: no PKCS#11 module at $DORAR_SIGN_PKCS11_MODULE"
    case "$DORAR_SIGN_PKCS11_KEY" in
      pkcs11:*) ;;
      *) fail "DORAR_SIGN_PKCS11_KEY: $DORAR_SIGN_PKCS11_KEY is not a PKCS#11 URI (pkcs11:...)" ;;
    esac
    # The URIs go on osslsigncode's command line, where every user of the machine can read them.
    for setting in DORAR_SIGN_PKCS11_KEY DORAR_SIGN_PKCS11_CERT; do
      case "${!setting}" in
        *pin-value=*) fail "$setting: the URI holds the PIN; put it in DORAR_SIGN_PASSWORD_FILE instead" ;;
      esac
    done
    options=(-pkcs11module "$DORAR_SIGN_PKCS11_MODULE" -key "$DORAR_SIGN_PKCS11_KEY")
    case "$DORAR_SIGN_PKCS11_CERT" in
      pkcs11:*) options+=(-pkcs11cert "$DORAR_SIGN_PKCS11_CERT") ;;
      *)
        readable "$DORAR_SIGN_PKCS11_CERT" ||
          fail "DORAR_SIGN_PKCS11_CERT: no certificate file at $DORAR_SIGN_PKCS11_CERT"
        options+=(-certs "$DORAR_SIGN_PKCS11_CERT")
        ;;
    esac
  fi
  readable "$DORAR_SIGN_PASSWORD_FILE" ||
    fail "DORAR_SIGN_PASSWORD_FILE: no password file at $DORAR_SIGN_PASSWORD_FILE"
  if [ -n "${DORAR_SIGN_CHAIN:-}" ]; then
    readable "$DORAR_SIGN_CHAIN" || fail "DORAR_SIGN_CHAIN: no certificate file at $DORAR_SIGN_CHAIN"
    options+=(-ac "$DORAR_SIGN_CHAIN")
  fi
}

# Prints the secret as every tool reads it: the first line of DORAR_SIGN_PASSWORD_FILE without its line end.
read_secret() {
  local secret=
  IFS= read -r secret <"$DORAR_SIGN_PASSWORD_FILE" || true
  printf '%s' "${secret%$'\r'}"
}

# check_pkcs12 SECRET: opening the certificate with the password tells a wrong password (the file's integrity check
# fails) from a file that is no PKCS#12 certificate. Certificates exported with older ciphers need OpenSSL's
# legacy provider.
check_pkcs12() {
  local secret=$1 answer
  open_pkcs12() {
    openssl pkcs12 -in "$DORAR_SIGN_PKCS12" -passin "file:"<(printf '%s' "$secret") -noout "$@" 2>&1
  }
  if ! answer=$(open_pkcs12) && ! answer=$(open_pkcs12 -legacy); then
    case "$answer" in
      *"invalid password"*)
        fail "DORAR_SIGN_PASSWORD_FILE: the password in $DORAR_SIGN_PASSWORD_FILE does not open $DORAR_SIGN_PKCS12" ;;
      *) fail "DORAR_SIGN_PKCS12: $DORAR_SIGN_PKCS12 is not a PKCS#12 certificate file that OpenSSL can read" ;;
    esac
  fi
}

# chain_top FOLDER: prints the topmost certificate of DORAR_SIGN_CHAIN (the root, or the one whose issuer is no other
# certificate of the file), which the file's certificates are written into FOLDER for.
chain_top() {
  local folder=$1 candidate other issuer issued_here
  mkdir "$folder"
  awk -v folder="$folder" '/BEGIN CERTIFICATE/ { n++ } n { print >(folder "/" n ".pem") }' "$DORAR_SIGN_CHAIN"
  for candidate in "$folder"/*.pem; do
    [ -e "$candidate" ] || fail "DORAR_SIGN_CHAIN: $DORAR_SIGN_CHAIN holds no PEM certificate"
    openssl x509 -in "$candidate" -noout 2>/dev/null ||
      fail "DORAR_SIGN_CHAIN: $DORAR_SIGN_CHAIN holds something that is not a certificate"
    issuer=$(certificate_issuer "$candidate")
    issued_here=0
    for other in "$folder"/*.pem; do
      [ "$other" != "$candidate" ] && [ "$(certificate_subject "$other")" = "$issuer" ] && issued_here=1
    done
    [ "$issued_here" -eq 1 ] || { echo "$candidate"; return 0; }
  done
  fail "DORAR_SIGN_CHAIN: the certificates of $DORAR_SIGN_CHAIN issue one another in a circle"
}

# check_chain FOLDER TOP: whether the certificates of a signature, as check_signature wrote them to FOLDER, lead
# from its signer's certificate up to TOP, the topmost one of DORAR_SIGN_CHAIN, each issued and signed by the next
# and valid now. Nothing to check without a chain (TOP empty).
check_chain() {
  local folder=$1 top=$2 leaf=$1/chain-1.pem answer
  [ -n "$top" ] || return 0
  cat "$folder"/carried-*.pem >"$folder/all.pem"
  if ! answer=$(openssl verify -partial_chain -trusted "$top" -untrusted "$folder/all.pem" "$leaf" 2>&1); then
    fail "DORAR_SIGN_CHAIN: $DORAR_SIGN_CHAIN does not lead from $(certificate_subject "$leaf") up to\
 $(certificate_subject "$top"): $(sed -n 's/^error [0-9]* at [0-9]* depth lookup: //p' <<<"$answer" | head -n 1)"
  fi
  echo "Chain: from $(certificate_subject "$leaf") up to $(certificate_subject "$top")"
}

# check_certificate FILE SETTING FOLDER TOP: the check of a signature that the verifier makes (check_signature), the
# chain up to TOP, and that the certificate is valid now; a warning when it expires soon. Prints what was proven;
# SETTING names the key's setting in a message.
check_certificate() {
  local file=$1 setting=$2 folder=$3 top=$4 proof leaf subject not_before not_after
  proof=$(check_signature "$file" "$folder") || {
    # A chain that does not lead up is named as such.
    [ ! -e "$folder/chain-1.pem" ] || check_chain "$folder" "$top" >/dev/null
    case "$proof" in
      *"does not carry the certificate of"*) proof+=": name the intermediate certificates with DORAR_SIGN_CHAIN" ;;
    esac
    fail "$setting: $proof"
  }
  check_chain "$folder" "$top"
  leaf=$folder/chain-1.pem
  subject=$(certificate_subject "$leaf")
  not_before=$(certificate_date "$leaf" startdate)
  not_after=$(certificate_date "$leaf" enddate)
  [ "$(date -d "$not_before" +%s)" -le "$(date +%s)" ] ||
    fail "$setting: the certificate $subject is not valid yet: it starts on $not_before"
  openssl x509 -in "$leaf" -noout -checkend 0 >/dev/null ||
    fail "$setting: the certificate $subject expired on $not_after"
  openssl x509 -in "$leaf" -noout -checkend $((30 * 24 * 3600)) >/dev/null ||
    warn "the certificate $subject expires on $not_after, within 30 days: renew it before the next release"
  echo "Certificate: $subject, for code signing, valid until $not_after"
  sed 's/^/  /' <<<"$proof"
}

# sign_file KEY SECRET IN OUT LOG [OPTION...]: IN signed with the key whose osslsigncode options the array named KEY
# holds (a name that no function here uses for a variable of its own), SHA-256, into OUT; osslsigncode's output to
# LOG.
sign_file() {
  local -n key_of=$1
  local secret=$2 in=$3 out=$4 log=$5
  shift 5
  osslsigncode sign "${key_of[@]}" -readpass <(printf '%s' "$secret") -h sha256 "$@" -in "$in" -out "$out" \
    >"$log" 2>&1
}

# check_key WAY KEY SECRET FOLDER TOP: before anything is built, the key signs a small script with these settings,
# and its signature and certificate are checked (check_certificate); osslsigncode's failures are told by setting.
check_key() {
  local way=$1 options_name=$2 secret=$3 folder=$4 top=$5 setting
  setting=$(certificate_setting "$way")
  mkdir -p "$folder"
  [ "$way" = pkcs11 ] || check_pkcs12 "$secret"
  printf 'Write-Output "DorarAddons: the release checks its signing settings"\r\n' >"$folder/check.ps1"
  if ! sign_file "$options_name" "$secret" "$folder/check.ps1" "$folder/check-signed.ps1" "$folder/check.log"; then
    case "$(cat "$folder/check.log")" in
      *"PIN incorrect"*)
        fail "DORAR_SIGN_PASSWORD_FILE: the PIN in $DORAR_SIGN_PASSWORD_FILE is not the token's" ;;
      *"Unable to load module"*)
        fail "DORAR_SIGN_PKCS11_MODULE: $DORAR_SIGN_PKCS11_MODULE is not a PKCS#11 module" ;;
      *"private key was not found"*)
        fail "DORAR_SIGN_PKCS11_KEY: the token has no private key $DORAR_SIGN_PKCS11_KEY" ;;
      *"certificate was not found"*)
        fail "DORAR_SIGN_PKCS11_CERT: the token has no certificate $DORAR_SIGN_PKCS11_CERT" ;;
      *"consistency of a private key"*)
        fail "$setting: the certificate does not belong to the key $(
          [ "$way" = pkcs11 ] && echo "$DORAR_SIGN_PKCS11_KEY" || echo "in $DORAR_SIGN_PKCS12")" ;;
      *)
        cat "$folder/check.log" >&2
        fail "osslsigncode could not sign with these settings"
        ;;
    esac
  fi
  check_certificate "$folder/check-signed.ps1" "$setting" "$folder/certificates" "$top"
  [ -n "${DORAR_SIGN_TIMESTAMP_URL:-}" ] || warn "no DORAR_SIGN_TIMESTAMP_URL: without a time stamp the signature\
 stops being valid when the certificate expires ($(certificate_date "$folder/certificates/chain-1.pem" enddate))"
}

# sign_release KEY SECRET TOP BUILD AGAIN FOLDER URL: BUILD signed into FOLDER/DorarAddons.exe, with the program's
# name, the web page URL and a time stamp when DORAR_SIGN_TIMESTAMP_URL names a server, and its detached signature
# FOLDER/DorarAddons.sig; the signed executable passes the verifier's check, and the signature attached to AGAIN,
# the second build, gives it byte for byte.
sign_release() {
  local options_name=$1 secret=$2 top=$3 build=$4 again=$5 folder=$6 url=$7 proof timestamp=()
  [ -z "${DORAR_SIGN_TIMESTAMP_URL:-}" ] || timestamp=(-ts "$DORAR_SIGN_TIMESTAMP_URL")
  sign_file "$options_name" "$secret" "$build" "$folder/DorarAddons.exe" "$folder/sign.log" -n DorarAddons -i "$url" \
    "${timestamp[@]}" || { cat "$folder/sign.log" >&2; fail "osslsigncode could not sign the executable"; }
  proof=$(check_signature "$folder/DorarAddons.exe" "$folder/signed") ||
    fail "the signed executable does not pass the verifier's check of a signature: $proof"
  echo "Signed: the signature holds and signs the executable"
  sed 's/^/  /' <<<"$proof"
  check_chain "$folder/signed" "$top"
  cp "$folder/signed/signature.der" "$folder/DorarAddons.sig"
  # attach-signature also checks the signature's chain against the system's list of authorities and reports a
  # failure for a certificate outside it; the bytes it writes are what this check is about.
  osslsigncode attach-signature -sigin "$folder/DorarAddons.sig" -in "$again" -out "$folder/attached.exe" \
    >"$folder/attach.log" 2>&1 || true
  if ! cmp -s "$folder/attached.exe" "$folder/DorarAddons.exe"; then
    cat "$folder/attach.log" >&2
    fail "the signature attached to the second build does not give the signed executable"
  fi
}

# check_adopted FILE FOLDER: before anything is built, FILE's signature gets the verifier's check and its
# certificate is checked as a key's is; a file changed after signing is no build with a signature at all.
check_adopted() {
  local file=$1 folder=$2 proof
  readable "$file" || fail "DORAR_SIGN_ADOPT: no file at $file"
  proof=$(check_signature "$file" "$folder/certificates") ||
    fail "DORAR_SIGN_ADOPT: $file is not this commit's build with a signature: $proof"
  check_certificate "$file" DORAR_SIGN_ADOPT "$folder/certificates" ""
  ! grep -q "^time stamp: none" <<<"$proof" || warn "$file carries no time stamp: its signature stops being valid\
 when the certificate expires ($(certificate_date "$folder/certificates/chain-1.pem" enddate))"
}

# adopt_release FILE AGAIN COMMIT FOLDER: FILE, checked before, is shown to be AGAIN, this commit's build, plus a
# signature, and is copied with its detached signature into FOLDER.
adopt_release() {
  local file=$1 again=$2 commit=$3 folder=$4 differences
  if ! differences=$(same_build_plus_signature "$again" "$file" "$folder"); then
    fail "DORAR_SIGN_ADOPT: $file is not this commit's build ($commit) with a signature:
$(sed 's/^/  /' <<<"$differences")"
  fi
  echo "$file is this commit's build with a signature"
  cp "$file" "$folder/DorarAddons.exe"
  cp "$folder/certificates/signature.der" "$folder/DorarAddons.sig"
}
