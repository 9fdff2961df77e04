#!/usr/bin/env bash
# Signs Windows programs and libraries in place with Authenticode (osslsigncode, SHA-256),
# when a certificate is given; without one, it does nothing and says nothing.
#
#   TIBBO_SIGN_PKCS12         a PKCS#12 file with the code-signing certificate and its key
#   TIBBO_SIGN_PASSWORD       its password (read by osslsigncode from a pipe, never from its
#                             command line)
#   TIBBO_SIGN_TIMESTAMP_URL  an RFC 3161 timestamp server, only when given: a signature then
#                             stays valid after the certificate expires
#
#   scripts/windows/sign.sh <file>...
set -euo pipefail

[ -n "${TIBBO_SIGN_PKCS12:-}" ] || exit 0
[ -f "$TIBBO_SIGN_PKCS12" ] || {
  echo "TIBBO_SIGN_PKCS12: no file $TIBBO_SIGN_PKCS12" >&2
  exit 1
}
[ -n "${TIBBO_SIGN_PASSWORD+set}" ] || {
  echo "TIBBO_SIGN_PKCS12 is set but TIBBO_SIGN_PASSWORD is not (set it, empty if the file has no password)" >&2
  exit 1
}
command -v osslsigncode >/dev/null || {
  echo "no osslsigncode: run scripts/windows/install-tools.sh" >&2
  exit 1
}
timestamp=()
if [ -n "${TIBBO_SIGN_TIMESTAMP_URL:-}" ]; then
  timestamp=(-ts "$TIBBO_SIGN_TIMESTAMP_URL")
fi
for file in "$@"; do
  # osslsigncode writes a new file (never over one); it takes the old one's place whole.
  signed=$file.signing.$$
  rm -f "$signed"
  if ! osslsigncode sign -pkcs12 "$TIBBO_SIGN_PKCS12" \
    -readpass <(printf '%s' "$TIBBO_SIGN_PASSWORD") \
    -h sha256 -n Tibbo "${timestamp[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1; then
    cat "$signed.log" >&2
    rm -f "$signed" "$signed.log"
    echo "signing $file failed" >&2
    exit 1
  fi
  rm -f "$signed.log"
  chmod --reference="$file" "$signed"
  mv -f "$signed" "$file"
done
