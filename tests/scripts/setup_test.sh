#!/usr/bin/env bash
# Runs scripts/setup.sh against fake apt-get, sudo and sleep commands.
# Usage: setup_test.sh path/to/setup.sh
set -uo pipefail
setup=$1
fakes=$(mktemp -d)
trap 'rm -rf "$fakes"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

fake() { printf '#!/usr/bin/env bash\n%s\n' "$2" > "$fakes/$1"; chmod +x "$fakes/$1"; }
fake sudo 'echo "sudo $*" >> "$FAKE_LOG"; exec "$@"'
fake sleep ':'

# On a machine that has every package (this one built Vurn), setup runs no
# apt command: no root, no network, no package lock.
export FAKE_LOG=$fakes/calls
fake apt-get 'echo "apt-get $*" >> "$FAKE_LOG"; exit 1'
output=$(PATH="$fakes:$PATH" bash "$setup" 2>&1) || fail "setup failed on a set-up machine: $output"
[ ! -e "$FAKE_LOG" ] || fail "setup ran apt on a set-up machine: $(cat "$FAKE_LOG") / $output"

# A missing package is installed, alone; a package lock held by another
# process is waited for rather than failing the set-up.
rm -f "$FAKE_LOG"
fake id '[ "${1:-}" = -u ] && echo 1000 || /usr/bin/id "$@"'
fake dpkg-query '[ "${!#}" = qpdf ] && echo "unknown ok not-installed" || echo "install ok installed"'
fake apt-get 'echo "apt-get $*" >> "$FAKE_LOG"
if [ "$(grep -c "^apt-get .*update" "$FAKE_LOG")" -eq 1 ] && [[ " $* " == *" update "* ]]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2; exit 100
fi'
output=$(PATH="$fakes:$PATH" bash "$setup" 2>&1) || fail "setup gave up on a held lock: $output"
calls=$(cat "$FAKE_LOG" 2>/dev/null)
[ "$(grep -c '^apt-get .*update' <<< "$calls")" -eq 2 ] || fail "update was not tried again after the lock: $calls"
grep -q '^apt-get .*DPkg::Lock::Timeout=.* install .* qpdf$' <<< "$calls" || fail "qpdf was not installed alone, waiting for the lock: $calls"
grep -q '^sudo apt-get' <<< "$calls" || fail "apt-get did not run through sudo for a normal user: $calls"

[ "$failures" -eq 0 ] && echo "setup: all cases passed"
exit $(( failures > 0 ))
