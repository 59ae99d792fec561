#!/usr/bin/env bash
# Signs Windows programs in place (Authenticode, SHA-256) with the certificate that the
# environment names, for the Windows release (cmake/WindowsRelease.cmake, soruveka.nsi):
#   sign.sh FILE...        each file (an .exe, .com or .dll)
#   sign.sh --tree FOLDER  every .exe, .com and .dll under FOLDER
#
#   SORUVEKA_SIGN_PFX        a PKCS#12 file with the certificate and its key; without it
#                            nothing is signed and nothing is said
#   SORUVEKA_SIGN_PASSWORD   its password, if it has one; handed to osslsigncode through a
#                            pipe (-readpass), never on a command line that ps would show
#   SORUVEKA_SIGN_TIMESTAMP  optional: an RFC 3161 timestamp server's address, so that the
#                            signature stays valid after the certificate expires
set -euo pipefail
[ -n "${SORUVEKA_SIGN_PFX:-}" ] || exit 0
if [ ! -r "$SORUVEKA_SIGN_PFX" ]; then
  echo "sign.sh: SORUVEKA_SIGN_PFX names no readable file: $SORUVEKA_SIGN_PFX" >&2
  exit 1
fi
files=()
if [ "${1:-}" = --tree ]; then
  [ $# -eq 2 ] || { echo "usage: $0 FILE... | --tree FOLDER" >&2; exit 2; }
  while IFS= read -r -d '' f; do files+=("$f"); done \
    < <(find "$2" -type f \( -iname '*.exe' -o -iname '*.com' -o -iname '*.dll' \) -print0 | sort -z)
else
  files=("$@")
fi
for file in "${files[@]}"; do
  args=(sign -pkcs12 "$SORUVEKA_SIGN_PFX" -h sha256 -n "ぽるかな" -in "$file" -out "$file.signed")
  if [ -n "${SORUVEKA_SIGN_TIMESTAMP:-}" ]; then
    args+=(-ts "$SORUVEKA_SIGN_TIMESTAMP")
  fi
  rm -f "$file.signed"
  if [ -n "${SORUVEKA_SIGN_PASSWORD:-}" ]; then
    # The here-string is the shell's own: no process and no command line holds the password.
    osslsigncode "${args[@]}" -readpass /dev/stdin >/dev/null <<<"$SORUVEKA_SIGN_PASSWORD"
  else
    osslsigncode "${args[@]}" >/dev/null
  fi
  mv -f "$file.signed" "$file"
done
echo "signed: ${#files[@]} file(s)" >&2
