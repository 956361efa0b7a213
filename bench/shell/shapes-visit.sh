#!/bin/sh
# Peak memory and the main thread's slowest frames while the shapes sub-game's chapters open, against the
# hub alone as the reference, in one run of each. Usage: bench/shell/shapes-visit.sh [path/to/orvoland]
# (default: the release build's). Frames are paced at 30 a second and pictures decode on worker threads,
# as in a window (--frame-stats).
set -e
here=$(cd "$(dirname "$0")" && pwd)
app=${1:-$here/../../build/release/app/orvoland}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/visit/GameFiles/GraphData"
echo '[{"SceneID":1,"Finished":true},{"SceneID":2,"Finished":true},{"SceneID":3,"Finished":true},{"SceneID":4,"Finished":true},{"SceneID":5,"Finished":true},{"SceneID":6,"Finished":true}]' \
  > "$data/visit/GameFiles/GraphData/GraphMainTaskRecord.json"
printf 'wait 1.5\ntap @Canvas/LaunchInfo/YesBtn\nwait 30\n' > "$data/hub.script"
echo "load: $(cat /proc/loadavg)"
printf 'hub alone:      '
"$app" --headless --seed 12345 --frame-stats --script "$data/hub.script" --data-dir "$data/hub" 2>/dev/null | grep 'frame stats'
printf 'shapes visit:   '
"$app" --headless --seed 12345 --frame-stats --script "$here/shapes_chapters.script" --data-dir "$data/visit" \
  > "$data/visit.log" 2>&1
grep 'frame stats' "$data/visit.log"
echo "chapters opened: $(grep -c '\[page\] open GChapter' "$data/visit.log")"
