#!/usr/bin/env bash
# Installs the system packages Vurn needs to build, run and test on Debian 12.
# On a machine that has them all it runs no apt command, so it needs neither
# root nor the network. Every name is a real package: a virtual one never
# shows as installed and would send every start to apt.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config clang lld
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-image-formats-plugins libgl-dev
  libcminpack-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-utils qpdf fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# apt waits for the dpkg lock by itself (DPkg::Lock::Timeout); the lock of
# the package lists that "update" takes it does not wait for, so a run that
# found a lock held by another apt or an automatic update is tried again.
apt_get() {
  local log status attempt
  log=$(mktemp)
  for attempt in $(seq 60); do
    status=0
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=600 "$@" 2>"$log" || status=$?
    cat "$log" >&2
    if [ "$status" -eq 0 ] || ! grep -q "Could not get lock" "$log"; then
      rm -f "$log"
      return "$status"
    fi
    echo "Another process holds the package lock; waiting for it (attempt $attempt)"
    sleep 10
  done
  rm -f "$log"
  return 100
}
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
