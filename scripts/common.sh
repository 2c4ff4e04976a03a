# Shared by scripts/run and scripts/test: installs what is missing and builds.
# Sourced, not run.

set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 2)"

# Debian packages the program needs to build and run.
# SQLite keeps the production record; libpq lets it live on a shared server.
RUN_PACKAGES=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins qt6-translations-l10n fonts-dejavu-core libsqlite3-dev libpq-dev)
# What building and checking the Debian package needs (dpkg-shlibdeps finds
# its dependencies, file tells CPack which files are programs).
PACKAGE_PACKAGES=(dpkg-dev file desktop-file-utils appstream)
# And what the tests need on top (postgresql: a server the record tests start
# themselves; one test checks the package).
TEST_PACKAGES=(googletest libgtest-dev postgresql ccache "${PACKAGE_PACKAGES[@]}")
# And what scripts/fuzz needs (the ordinary build replays the corpus without them).
FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)
# And what the Windows build and its tests under Wine need (scripts/test-windows).
WINDOWS_TEST_PACKAGES=(g++-mingw-w64-x86-64-posix wine64 wine googletest)

install_missing() {
    local missing=()
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Instalando pacotes: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build_tree DIR BUILD_TYPE [cmake options...]
build_tree() {
    local dir="$1" type="$2"
    shift 2
    local launcher=()
    # A compiler cache, when there is one, makes the second and later builds quick.
    # Paths below the checkout are hashed relative to it, so a fresh clone in
    # another folder (as CI makes) finds what an earlier build compiled.
    if command -v ccache >/dev/null 2>&1; then
        export CCACHE_BASEDIR="$ROOT"
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS"
}

# The simulated reader of scripts/run --simulator, with a tag before it so that
# a first "Leitura Tag" or "Start Slave" reads something.
DEMO_TAG=0123456789

# start_demo_reader SIMULATOR [--no-tag]: starts the simulated reader in the
# background; sets sim_pid and sim_device (its pseudo-terminal), or fails.
start_demo_reader() {
    local simulator="$1" tag=(--tag "$DEMO_TAG")
    [ "${2:-}" = "--no-tag" ] && tag=()
    local fifo
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    "$simulator" "${tag[@]}" >"$fifo" &
    sim_pid=$!
    sim_device=""
    read -r sim_device <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$sim_device" ]; then
        echo "O leitor simulado não iniciou." >&2
        return 1
    fi
}
