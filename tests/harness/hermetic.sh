#!/usr/bin/env bash
# Runs a command in a private network, mount and PID namespace that looks like the platform to it:
# the platform's host names resolve to 127.0.0.1, a test CA is in the system trust store, and
# /tmp is private (unless HERMETIC_KEEP_TMP=1, for a shell shown on the user's own X display).
#
#   tests/harness/hermetic.sh CMD [ARGS...]
#
# Host names come from the environment (VEMSO_PLATFORM_DOMAIN, VEMSO_PLATFORM_HOST,
# VEMSO_SUBSITE_HOST, as CMake passes them) or else from the build's generated build_config.h
# (VEMSO_BUILD_DIR, default <repo>/build). Exports HARNESS_CA, HARNESS_CERT and HARNESS_KEY.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [ "${HERMETIC_INSIDE:-}" != 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "hermetic.sh: must run as root (it makes namespaces and mounts)" >&2
    exit 2
  fi
  [ $# -gt 0 ] || { echo "usage: hermetic.sh CMD [ARGS...]" >&2; exit 2; }
  export HERMETIC_INSIDE=1
  # A PID namespace too: when the command ends, every process it left behind ends with it.
  exec unshare --mount --net --pid --mount-proc --kill-child --propagation private -- "$0" "$@"
fi
unset HERMETIC_INSIDE

build_setting() {  # build_setting ENV_NAME HEADER_CONSTANT
  local value=${!1:-}
  if [ -z "$value" ]; then
    local header=${VEMSO_BUILD_DIR:-$repo/build}/generated/build_config.h
    [ -r "$header" ] || { echo "hermetic.sh: $1 unset and no $header" >&2; exit 2; }
    value=$(sed -n "s/.* $2\[\] = \"\(.*\)\";/\1/p" "$header")
    [ -n "$value" ] || { echo "hermetic.sh: $2 not found in $header" >&2; exit 2; }
  fi
  export "$1=$value"
}
build_setting VEMSO_PLATFORM_DOMAIN kPlatformDomain
build_setting VEMSO_PLATFORM_HOST kPlatformHost
build_setting VEMSO_SUBSITE_HOST kSubsiteHost
export HARNESS_FOREIGN_HOST=evil.test
hosts=("$VEMSO_PLATFORM_DOMAIN" "$VEMSO_PLATFORM_HOST" "$VEMSO_SUBSITE_HOST"
       "a.b.$VEMSO_PLATFORM_DOMAIN" "x.$VEMSO_PLATFORM_DOMAIN" "$HARNESS_FOREIGN_HOST")

# Network: loopback plus one non-loopback address, which WebKit's resolver wants to see.
ip link set lo up
ip link add vs0 type veth peer name vs1
ip addr add 198.18.0.1/30 dev vs0
ip link set vs0 up
ip link set vs1 up

# A private /tmp. Paths the command needs that lived under the old /tmp are bound back in.
if [ "${HERMETIC_KEEP_TMP:-}" != 1 ]; then
  exec 9</tmp
  mount -t tmpfs -o mode=1777 hermetic-tmp /tmp
  for p in "$repo" "${VEMSO_BUILD_DIR:-}" "$PWD"; do
    case "$p" in
      /tmp/*)
        rel=${p#/tmp/}
        mkdir -p "/tmp/$rel"
        mount --bind "/proc/self/fd/9/$rel" "/tmp/$rel"
        ;;
    esac
  done
  exec 9<&-
fi
work=$(mktemp -d /tmp/hermetic.XXXXXX)
trap 'rm -rf "$work"' EXIT  # matters only when /tmp is the real one

{
  echo "127.0.0.1 localhost"
  echo "::1 localhost"
  for h in "${hosts[@]}"; do echo "127.0.0.1 $h"; done
} >"$work/hosts"
mount --bind "$work/hosts" /etc/hosts

# A test CA and one server certificate for every host name, trusted through the system bundle.
san=$(printf 'DNS:%s,' "${hosts[@]}" localhost)IP:127.0.0.1
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Stand-in Test CA" \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign \
  -keyout "$work/ca.key" -out "$work/ca.crt" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=$VEMSO_PLATFORM_HOST" \
  -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n' \
  "$san" >"$work/server.ext"
openssl x509 -req -in "$work/server.csr" -CA "$work/ca.crt" -CAkey "$work/ca.key" \
  -CAcreateserial -days 2 -extfile "$work/server.ext" -out "$work/server.crt" 2>/dev/null
cat /etc/ssl/certs/ca-certificates.crt "$work/ca.crt" >"$work/ca-bundle.crt"
mount --bind "$work/ca-bundle.crt" /etc/ssl/certs/ca-certificates.crt
export HARNESS_CA=$work/ca.crt HARNESS_CERT=$work/server.crt HARNESS_KEY=$work/server.key

# Nothing outside the namespace is reachable, so no proxy either.
unset http_proxy https_proxy ftp_proxy all_proxy no_proxy HTTP_PROXY HTTPS_PROXY FTP_PROXY ALL_PROXY NO_PROXY

# Not exec: this shell is the namespace's first process and reaps whatever the command orphans.
"$@"
