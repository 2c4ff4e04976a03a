# What scripts/build-qt-windows and scripts/build-sqlite-windows share: Debian
# source packages fetched without touching the machine's apt configuration, and
# a cache of built prefixes under ~/.cache/vr52lq keyed by what went into them.
# Sourced after common.sh, not run.

CACHE_ROOT="${VR52LQ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vr52lq}"

# Messages go to stderr: the scripts print only the prefix on stdout.
say() { echo "$*" >&2; }

# source_version PACKAGE: the Debian source version of an installed package.
source_version() {
    dpkg-query -W -f='${source:Version}' "$1"
}

# candidate_version PACKAGE: the newest version of PACKAGE the machine's
# mirrors serve (apt's candidate, from the lists already here: no network).
# For a library whose security fixes matter more than matching the installed
# version, and whose installed version the mirrors may no longer serve.
candidate_version() {
    apt-cache policy "$1" | sed -n 's/^ *Candidate: //p'
}

# debian_source PACKAGE VERSION DEST: unpacks Debian's source of PACKAGE at
# VERSION (its patches applied) into DEST. The deb-src entries are the
# machine's own mirrors, in a source list, lists folder and cache of our own.
debian_source() {
    local package="$1" version="$2" dest="$3"
    local apt work
    work="$(dirname "$dest")"
    apt="$work/apt"
    rm -rf "$dest"
    mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] || continue
        sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt/sources.list.d/$(basename "$f").list"
    done
    local opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt/sources.list.d"
                -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "APT::Sandbox::User=root")
    apt-get "${opts[@]}" update -qq >&2
    (cd "$work" && apt-get "${opts[@]}" source --download-only -qq "$package=$version" >&2)
    dpkg-source --no-check -x "$work/${package}_${version#*:}.dsc" "$dest" >/dev/null 2>&1
}

# cached_build NAME KEY_TEXT BUILD_FUNCTION: prints the prefix
# $CACHE_ROOT/NAME-<hash of KEY_TEXT>, first calling BUILD_FUNCTION PREFIX WORK
# when it is not there. WORK is a scratch folder beside the prefix that
# outlives an interrupted build, so that the next run goes on from where it
# stopped; it is removed once the prefix is complete. The prefix counts only
# once whole; a second run waits for the first.
cached_build() {
    local name="$1" key="$2" build="$3"
    local hash prefix
    hash="$(printf '%s' "$key" | sha256sum | cut -c1-16)"
    prefix="$CACHE_ROOT/$name-$hash"
    mkdir -p "$CACHE_ROOT"
    (
        flock 9
        if [ -f "$prefix/.complete" ]; then
            exit 0
        fi
        rm -rf "$prefix"
        mkdir -p "$prefix.work"
        "$build" "$prefix" "$prefix.work"
        printf '%s\n' "$key" >"$prefix/.key"
        touch "$prefix/.complete"
        rm -rf "$prefix.work"
    ) 9>"$prefix.lock"
    echo "$prefix"
}

# mingw_version: the MinGW-w64 compiler that builds every Windows prefix.
mingw_version() {
    dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix
}

# native_simulator DIR: the path of vr52lq-sim built natively in DIR (a
# folder of its own unless a native build is given), built when missing. The
# Windows tests and the installer's check talk to it through Wine's COM ports.
native_simulator() {
    local native="$1"
    local sim="$native/simulator/vr52lq-sim"
    if [ ! -x "$sim" ]; then
        say "== $(basename "$native"): simulated reader"
        if [ ! -f "$native/build.ninja" ]; then
            cmake -S "$ROOT" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVR52LQ_WINDOW=OFF \
                -DBUILD_TESTING=OFF >/dev/null
        fi
        cmake --build "$native" -j "$JOBS" --target vr52lq-sim >&2
    fi
    echo "$sim"
}

# windows_build_tree DIR BUILD_TYPE [cmake options...]: the Windows build
# with the window and the production record, against Qt, SQLite and libpq for
# Windows (built first when not in the cache). Qt's toolchain file finds Qt
# and hands on to the project's. A folder configured with another toolchain
# (an older Qt, or none) starts afresh: CMake reads it only once.
windows_build_tree() {
    local dir="$1" type="$2"
    shift 2
    local qt sqlite libpq toolchain
    local start=$SECONDS
    qt="$("$ROOT/scripts/build-qt-windows")"
    say "== Qt para Windows: pronto em $((SECONDS - start)) s ($qt)"
    start=$SECONDS
    sqlite="$("$ROOT/scripts/build-sqlite-windows")"
    say "== SQLite para Windows: pronto em $((SECONDS - start)) s"
    start=$SECONDS
    libpq="$("$ROOT/scripts/build-libpq-windows")"
    say "== libpq e OpenSSL para Windows: prontos em $((SECONDS - start)) s"
    toolchain="$qt/lib/cmake/Qt6/qt.toolchain.cmake"
    if [ -f "$dir/CMakeCache.txt" ] &&
        ! grep "^CMAKE_TOOLCHAIN_FILE:" "$dir/CMakeCache.txt" | grep -qF "=$toolchain"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    build_tree "$dir" "$type" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DVR52LQ_WINDOW=ON -DVR52LQ_RECORD=ON \
        -DSQLite3_INCLUDE_DIR="$sqlite/include" -DSQLite3_LIBRARY="$sqlite/lib/libsqlite3.a" \
        -DPostgreSQL_INCLUDE_DIR="$libpq/include" -DPostgreSQL_LIBRARY="$libpq/lib/libpq.a" "$@"
}
