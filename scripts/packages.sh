# Installs the Debian packages that building and testing Kestrel need, when any is missing:
# with apt-get as root, with sudo otherwise, or says exactly what to install.
KESTREL_PACKAGES=(cmake ninja-build g++ git libncurses-dev libgtest-dev libgmock-dev
                  libbenchmark-dev tmux clang-format clang libclang-rt-dev libhamlib-utils
                  nodejs)
# Packages needed only for their command, which another package may bring: some builds of nodejs
# carry npm, and Debian's npm package would replace them.
KESTREL_COMMANDS=(npm)

ensure_packages() {
    local missing=()
    local package
    for package in "${KESTREL_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    for package in "${KESTREL_COMMANDS[@]}"; do
        command -v "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            apt=(sudo apt-get)
        else
            echo "Please install these Debian packages as root:" >&2
            echo "  apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q &&
        DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
}
