#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs Windows files in place (Authenticode, SHA-256) with osslsigncode when a certificate is
# configured, and does nothing when none is:
#
#   PERIODNI_SIGN_PKCS12          the certificate and its key, a PKCS#12 (.p12, .pfx) file
#   PERIODNI_SIGN_PASSWORD        its password
#   PERIODNI_SIGN_TIMESTAMP_URL   optional: an RFC 3161 timestamp server, so that the signature
#                                 stays valid after the certificate expires
#
#   sign.sh <file>...
set -euo pipefail
[ -n "${PERIODNI_SIGN_PKCS12:-}" ] || exit 0
timestamp=()
if [ -n "${PERIODNI_SIGN_TIMESTAMP_URL:-}" ]; then
    timestamp=(-ts "$PERIODNI_SIGN_TIMESTAMP_URL")
fi
# The password from a file only this user reads, not on a command line that every user can.
password=$(mktemp)
trap 'rm -f "$password"' EXIT
chmod 600 "$password"
printf '%s' "${PERIODNI_SIGN_PASSWORD:-}" >"$password"
for file in "$@"; do
    rm -f "$file.signed"
    osslsigncode sign -pkcs12 "$PERIODNI_SIGN_PKCS12" -readpass "$password" -h sha256 \
        -n "Periodni sustav elemenata" "${timestamp[@]}" -in "$file" -out "$file.signed" >/dev/null
    mv "$file.signed" "$file"
    echo "signed $file"
done
