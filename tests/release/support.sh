# What the signature test and the signing test share, sourced by both: the tally of their checks, and the files of
# a throw-away root and of the authority below it, made with OpenSSL in a folder of the caller's.

passed=0
failed=0
# check NAME COMMAND...: runs the command and counts it passed or failed under NAME.
check() {
  local name=$1
  shift
  if "$@"; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name"
    failed=$((failed + 1))
  fi
}
# The tally as the last line; fails when any check did.
report_checks() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# day WHEN: a date that date(1) reads ("2021-01-01", "+2days", "-1day") as openssl ca takes it.
day() { date -u -d "$1" +%Y%m%d%H%M%SZ; }

# throwaway_authority DIR: in DIR, the root (ca.key, ca.pem, valid for two days), the configuration with which an
# authority issues certificates through `openssl ca`, which takes any validity period (issuer.cnf, its records in
# issued.txt and issued.serial), and the extensions of an intermediate authority (intermediate.ext), of a
# code-signing certificate (code.ext) and of a time-stamp authority (tsa.ext).
throwaway_authority() {
  local dir=$1
  openssl req -x509 -newkey rsa:2048 -nodes -keyout "$dir/ca.key" -out "$dir/ca.pem" -days 2 \
    -subj "/CN=Dorar Throw-away Root" -addext "basicConstraints=critical,CA:TRUE" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
  cat >"$dir/issuer.cnf" <<EOF
[ ca ]
default_ca = issuer
[ issuer ]
database = $dir/issued.txt
new_certs_dir = $dir
serial = $dir/issued.serial
default_md = sha256
policy = any_name
unique_subject = no
[ any_name ]
commonName = supplied
EOF
  : >"$dir/issued.txt"
  echo 1000 >"$dir/issued.serial"
  printf 'basicConstraints=critical,CA:TRUE,pathlen:0\nkeyUsage=critical,keyCertSign,cRLSign\n' >"$dir/intermediate.ext"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' \
    >"$dir/code.ext"
  printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=critical,timeStamping\n' \
    >"$dir/tsa.ext"
}
