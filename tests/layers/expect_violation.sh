#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer check must refuse ROOT and name the planted include: expect_violation.sh ROOT LINE
set -uo pipefail
here=$(dirname "$0")
out=$(bash "$here/check_layers.sh" "$1")
status=$?
echo "$out"
if ((status != 1)); then
  echo "expected the check to fail (status 1), got $status"
  exit 1
fi
if ! grep -qxF -- "$2" <<<"$out"; then
  echo "expected the report line: $2"
  exit 1
fi
