#!/usr/bin/env bash
# docs/components.md must be what the program lists: every registered component type with its
# fields and methods.
#   components_doc_test.sh KAVEL GENERATED COMMITTED
set -euo pipefail
kavel="$1" generated="$2" committed="$3"
listed="$(mktemp)"
trap 'rm -f "$listed"' EXIT
"$kavel" --list-components >"$listed"
cmp -s "$listed" "$generated" || { echo "FAIL: $generated is not what kavel --list-components prints now" >&2; exit 1; }
if ! cmp -s "$generated" "$committed"; then
  diff -u "$committed" "$generated" | head -60 >&2 || true
  echo "FAIL: docs/components.md is stale. Refresh it with: cp $generated $committed" >&2
  exit 1
fi
