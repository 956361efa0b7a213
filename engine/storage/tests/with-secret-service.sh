#!/bin/sh
# Runs the given command on a private D-Bus session bus with a gnome-keyring secret service, in a
# throw-away home, so that the credential store's secret-service path is tested without touching the
# user's own keyring. Exits 77 (skipped) when the tools are missing or the service does not start.
set -eu
command -v dbus-run-session >/dev/null 2>&1 || { echo "dbus-run-session not installed"; exit 77; }
command -v gnome-keyring-daemon >/dev/null 2>&1 || { echo "gnome-keyring-daemon not installed"; exit 77; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache"
export XDG_RUNTIME_DIR="$home/runtime"
exec dbus-run-session -- sh -c '
  # A fresh login keyring, unlocked with a throw-away password, becomes the default collection.
  printf "throwaway" | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || exit 77
  "$@"
' sh "$@"
