#!/usr/bin/env bash
# installer_case.sh BUILD_DIR: makes the installer from the Windows build in
# BUILD_DIR (zlib: quicker than the release's lzma) and checks it under Wine
# (installer_check.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
setup="$("$here/../../packaging/windows/make_installer.sh" "$1" "$1/installer-out" zlib)"
exec "$here/installer_check.sh" "$setup"
