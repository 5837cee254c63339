#!/usr/bin/env bash
# Download benchmark of the hub engine against curl and aria2c, all fetching
# from nginx on 127.0.0.1 out of a temporary folder.
#
#   bench/hub/run-bench.sh [BUILD_DIR]
#
# Environment: REPEATS (5), BIG_MB (1024), SMALL_COUNT (500), SMALL_KB (32),
# CASES (names of the cases to run, all by default), MANY_COUNT (5000),
# MANY_KB (4), LISTING_COUNT (200000), OLD_DRIVER (a
# driver built from an earlier commit: its listing figures are printed too),
# KEEP=1 keeps the temporary folder. Installs nginx-light and aria2 with
# apt-get when they are missing. Not part of CI.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
BUILD=${1:-$ROOT/build}
REPEATS=${REPEATS:-5}
BIG_MB=${BIG_MB:-1024}
SMALL_COUNT=${SMALL_COUNT:-500}
SMALL_KB=${SMALL_KB:-32}
MANY_COUNT=${MANY_COUNT:-5000}
MANY_KB=${MANY_KB:-4}
LISTING_COUNT=${LISTING_COUNT:-200000}
DRIVER=$BUILD/bin/hub_bench_driver

if [[ ! -x $DRIVER ]]; then
  cmake --build "$BUILD" --target hub_bench_driver
fi

need=()
command -v nginx >/dev/null || [[ -x /usr/sbin/nginx ]] || need+=(nginx-light)
command -v aria2c >/dev/null || need+=(aria2)
if ((${#need[@]})); then
  SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
NGINX=$(command -v nginx || echo /usr/sbin/nginx)

WORK=$(mktemp -d /tmp/hub-bench-XXXXXX)
chmod 755 "$WORK"
NGINX_PID=""
cleanup() {
  [[ -n $NGINX_PID ]] && kill "$NGINX_PID" 2>/dev/null && wait "$NGINX_PID" 2>/dev/null || true
  [[ ${KEEP:-0} == 1 ]] || rm -rf "$WORK"
}
trap cleanup EXIT

WWW=$WORK/www
mkdir -p "$WWW/files/big" "$WWW/files/small" "$WWW/files/many" "$WWW/files/model" "$WWW/meta" "$WORK/logs" "$WORK/tmp"
BIG_SIZE=$((BIG_MB * 1048576))
echo "preparing ${BIG_MB} MiB file and ${SMALL_COUNT} files of ${SMALL_KB} KiB in $WORK"
head -c "$BIG_SIZE" /dev/urandom >"$WWW/files/big/big.bin"
BIG_SHA=$(sha256sum "$WWW/files/big/big.bin" | cut -d' ' -f1)
# The verified model: the same file, listed with its digest.
ln "$WWW/files/big/big.bin" "$WWW/files/model/big.bin"
for i in $(seq -w 1 "$SMALL_COUNT"); do
  head -c $((SMALL_KB * 1024)) /dev/urandom >"$WWW/files/small/f$i.bin"
done
(cd "$WWW/files/small" && sha256sum -- *.bin) >"$WORK/small.sha256"
echo "preparing ${MANY_COUNT} files of ${MANY_KB} KiB and a listing of ${LISTING_COUNT} entries"
head -c $((MANY_COUNT * MANY_KB * 1024)) /dev/urandom |
  (cd "$WWW/files/many" && split -b $((MANY_KB * 1024)) -d -a 6 --additional-suffix=.bin - m)
(cd "$WWW/files/many" && sha256sum -- *.bin) >"$WORK/many.sha256"

PORT=$((20000 + RANDOM % 20000))
BASE=http://127.0.0.1:$PORT
echo '{"Code": 200, "Message": "", "Data": {"Revision": "v1", "CreatedAt": 1700000000}}' >"$WWW/meta/revision.json"
{
  printf '{"Code": 200, "Message": "", "Data": {"Files": ['
  sep=""
  while read -r sha name; do
    printf '%s{"Type": "blob", "Path": "%s", "Name": "%s", "Size": %d, "Revision": "v1", "Sha256": "%s"}' \
      "$sep" "$name" "$name" $((SMALL_KB * 1024)) "$sha"
    sep=", "
  done <"$WORK/small.sha256"
  printf ']}}\n'
} >"$WWW/meta/files.json"
# listing SHA_FILE SIZE: the hub's listing of those files, digests included.
listing_of() {
  awk -v size="$2" 'BEGIN {printf "{\"Code\": 200, \"Message\": \"\", \"Data\": {\"Files\": ["}
    {printf "%s{\"Type\": \"blob\", \"Path\": \"%s\", \"Name\": \"%s\", \"Size\": %d, \"Revision\": \"v1\", \"Sha256\": \"%s\"}", (NR > 1 ? ", " : ""), $2, $2, size, $1}
    END {print "]}}"}' "$1"
}
listing_of "$WORK/many.sha256" $((MANY_KB * 1024)) >"$WWW/meta/files-many.json"
echo "$BIG_SHA big.bin" >"$WORK/model.sha256"
listing_of "$WORK/model.sha256" "$BIG_SIZE" >"$WWW/meta/files-model.json"
# A large listing: entries in folders of 1000, no digests (as a hub lists data sets).
awk -v n="$LISTING_COUNT" 'BEGIN {
  printf "{\"Code\": 200, \"Message\": \"\", \"Data\": {\"Files\": ["
  for (i = 0; i < n; ++i) {
    if (i % 1000 == 0) printf "%s{\"Type\": \"tree\", \"Path\": \"d%04d\", \"Name\": \"d%04d\", \"Size\": 0, \"Revision\": \"v1\"}", (i ? ", " : ""), i / 1000, i / 1000
    printf ", {\"Type\": \"blob\", \"Path\": \"d%04d/f%07d.bin\", \"Name\": \"f%07d.bin\", \"Size\": %d, \"Revision\": \"v1\"}", i / 1000, i, i, 4096 + i % 1000
  }
  print "]}}"
}' >"$WWW/meta/files-listing.json"
LISTING_MIB=$(du -m --apparent-size "$WWW/meta/files-listing.json" | cut -f1)
aria2_list() { # REPO SHA_FILE
  while read -r _ name; do
    printf '%s/api/v1/models/bench/%s/repo?Revision=v1&FilePath=%s\n  out=%s\n' "$BASE" "$1" "$name" "$name"
  done <"$2"
}
aria2_list small "$WORK/small.sha256" >"$WORK/aria2-list.txt"
aria2_list many "$WORK/many.sha256" >"$WORK/aria2-many.txt"

USER_LINE=""; [[ $(id -u) -eq 0 ]] && USER_LINE="user root;"
cat >"$WORK/nginx.conf" <<CONF
$USER_LINE
worker_processes 4;
pid $WORK/nginx.pid;
error_log $WORK/logs/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  tcp_nopush on;
  keepalive_requests 100000;
  default_type application/octet-stream;
  client_body_temp_path $WORK/tmp/body;
  proxy_temp_path $WORK/tmp/proxy;
  fastcgi_temp_path $WORK/tmp/fastcgi;
  uwsgi_temp_path $WORK/tmp/uwsgi;
  scgi_temp_path $WORK/tmp/scgi;
  server {
    listen 127.0.0.1:$PORT;
    root $WWW;
    location ~ ^/api/v1/models/bench/(small|many|listing|model)/revisions\$ { default_type application/json; try_files /meta/revision.json =404; }
    location = /api/v1/models/bench/small/repo/files { default_type application/json; try_files /meta/files.json =404; }
    location = /api/v1/models/bench/many/repo/files { default_type application/json; try_files /meta/files-many.json =404; }
    location = /api/v1/models/bench/listing/repo/files { default_type application/json; try_files /meta/files-listing.json =404; }
    location = /api/v1/models/bench/model/repo/files { default_type application/json; try_files /meta/files-model.json =404; }
    location ~ ^/api/v1/models/bench/(big|small|many|model)/repo\$ {
      set \$repo \$1;
      rewrite ^ /files/\$repo/\$arg_FilePath break;
    }
  }
}
CONF
"$NGINX" -p "$WORK" -c "$WORK/nginx.conf" -g 'daemon off;' &
NGINX_PID=$!
for _ in $(seq 50); do curl -fs -o /dev/null "$BASE/api/v1/models/bench/small/revisions" && break; sleep 0.1; done

BIG_URL="$BASE/api/v1/models/bench/big/repo?Revision=v1&FilePath=big.bin"
OUT=$WORK/out
RESULTS=$WORK/results.txt
: >"$RESULTS"

check_big() { [[ $(sha256sum "$1" | cut -d' ' -f1) == "$BIG_SHA" ]] || { echo "wrong content in $1" >&2; exit 1; }; }
check_sums() { (cd "$1" && sha256sum --quiet -c "$2") || { echo "wrong content in $1" >&2; exit 1; }; }

# run CASE BYTES CHECK_KIND CHECK_PATH command...
run() {
  local name=$1 bytes=$2 kind=$3 path=$4
  shift 4
  [[ -z ${CASES:-} || " $CASES " == *" $name "* ]] || return 0
  for r in $(seq "$REPEATS"); do
    rm -rf "$OUT" && mkdir -p "$OUT"
    sync
    /usr/bin/time -f "%e %U %S %M" -o "$WORK/time.txt" "$@" >/dev/null 2>"$WORK/stderr.txt" ||
      { echo "$name failed:" >&2; tail -5 "$WORK/stderr.txt" >&2; exit 1; }
    case $kind in
      big) check_big "$path" ;;
      small | many) check_sums "$path" "$WORK/$kind.sha256" ;;
    esac
    read -r elapsed user sys rss <"$WORK/time.txt"
    echo "$name $bytes $elapsed $user $sys $rss" >>"$RESULTS"
    echo "  $name run $r: ${elapsed}s"
  done
}

echo "running $REPEATS repeats of each case"
# The loopback limit: one stream received and thrown away.
run curl-limit "$BIG_SIZE" none "" curl -fsS -o /dev/null "$BIG_URL"
run hub-single "$BIG_SIZE" big "$OUT/big.bin" "$DRIVER" single "$BIG_URL" "$OUT" big.bin "$BIG_SIZE"
run curl-single "$BIG_SIZE" big "$OUT/big.bin" curl -fsS -o "$OUT/big.bin" "$BIG_URL"
run hub-parallel "$BIG_SIZE" big "$OUT/big.bin" "$DRIVER" parallel "$BIG_URL" "$OUT" big.bin "$BIG_SIZE"
run aria2c-parallel "$BIG_SIZE" big "$OUT/big.bin" aria2c -q -x4 -s4 -k160M --file-allocation=falloc \
  --allow-overwrite=true --auto-file-renaming=false -d "$OUT" -o big.bin "$BIG_URL"
# A model that arrives verified: listing, parts, digest and the move into the cache.
run hub-verified "$BIG_SIZE" big "$OUT/bench/model/big.bin" env KORA_HUB_ENDPOINT="$BASE" "$DRIVER" snapshot bench/model "$OUT"
run aria2c-verified "$BIG_SIZE" big "$OUT/big.bin" aria2c -q -x4 -s4 -k160M --file-allocation=falloc \
  --checksum=sha-256="$BIG_SHA" --allow-overwrite=true --auto-file-renaming=false -d "$OUT" -o big.bin \
  "$BASE/api/v1/models/bench/model/repo?Revision=v1&FilePath=big.bin"
SMALL_BYTES=$((SMALL_COUNT * SMALL_KB * 1024))
run hub-snapshot "$SMALL_BYTES" small "$OUT/bench/small" env KORA_HUB_ENDPOINT="$BASE" "$DRIVER" snapshot bench/small "$OUT"
run aria2c-snapshot "$SMALL_BYTES" small "$OUT" aria2c -q -i "$WORK/aria2-list.txt" -j4 \
  --allow-overwrite=true --auto-file-renaming=false -d "$OUT"
MANY_BYTES=$((MANY_COUNT * MANY_KB * 1024))
run hub-many "$MANY_BYTES" many "$OUT/bench/many" env KORA_HUB_ENDPOINT="$BASE" "$DRIVER" snapshot bench/many "$OUT"
run aria2c-many "$MANY_BYTES" many "$OUT" aria2c -q -i "$WORK/aria2-many.txt" -j4 \
  --allow-overwrite=true --auto-file-renaming=false -d "$OUT"
LISTING_BYTES=$(wc -c <"$WWW/meta/files-listing.json")
run hub-listing "$LISTING_BYTES" none "" env KORA_HUB_ENDPOINT="$BASE" "$DRIVER" listing bench/listing "$OUT"
LISTING_CASES=(hub-listing)
if [[ -n ${OLD_DRIVER:-} ]]; then
  run old-listing "$LISTING_BYTES" none "" env KORA_HUB_ENDPOINT="$BASE" "$OLD_DRIVER" listing bench/listing "$OUT"
  LISTING_CASES+=(old-listing)
fi

median() { sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
field() { awk -v c="$1" -v col="$2" '$1==c {print $col}' "$RESULTS"; }
stat() { # case -> "time MBps cpu rssMiB min max"
  local t cpu rss bytes lo hi
  bytes=$(field "$1" 2 | head -1)
  t=$(field "$1" 3 | median)
  lo=$(field "$1" 3 | sort -n | head -1)
  hi=$(field "$1" 3 | sort -n | tail -1)
  cpu=$(awk -v c="$1" '$1==c {print $4+$5}' "$RESULTS" | median)
  rss=$(field "$1" 6 | median)
  awk -v t="$t" -v b="$bytes" -v cpu="$cpu" -v rss="$rss" -v lo="$lo" -v hi="$hi" \
    'BEGIN {printf "%.3f %.1f %.2f %.1f %.2f %.2f\n", t, b/1048576/t, cpu, rss/1024, lo, hi}'
}

echo
printf '%-16s %10s %12s %10s %14s %12s\n' case "median s" "MiB/s" "CPU s" "peak RSS MiB" "min-max s"
declare -A MBPS TIME RSS
for c in curl-limit hub-single curl-single hub-parallel aria2c-parallel hub-verified aria2c-verified hub-snapshot \
  aria2c-snapshot hub-many aria2c-many "${LISTING_CASES[@]}"; do
  grep -q "^$c " "$RESULTS" || continue
  read -r t mbps cpu rss lo hi < <(stat "$c")
  MBPS[$c]=$mbps TIME[$c]=$t RSS[$c]=$rss
  printf '%-16s %10s %12s %10s %14s %12s\n' "$c" "$t" "$mbps" "$cpu" "$rss" "$lo-$hi"
done
# ratio LINE A B: the line with the throughput ratio of two cases that ran
ratio() {
  [[ -n ${MBPS[$2]:-} && -n ${MBPS[$3]:-} ]] || return 0
  awk -v l="$1" -v a="${MBPS[$2]}" -v b="${MBPS[$3]}" 'BEGIN {printf "%s throughput ratio: %.2f\n", l, a/b}'
}
ratio "hub/aria2c snapshot" hub-snapshot aria2c-snapshot
ratio "hub/curl single-stream" hub-single curl-single
ratio "hub/aria2c parallel" hub-parallel aria2c-parallel
ratio "hub/aria2c many-file snapshot" hub-many aria2c-many
ratio "hub/aria2c verified model" hub-verified aria2c-verified
# limit LINE CASE: median time of the loopback limit over the case's, so
# 1.00 means as fast as this machine receives one stream on loopback.
limit() {
  [[ -n ${TIME[curl-limit]:-} && -n ${TIME[$2]:-} ]] || return 0
  awk -v l="$1" -v a="${TIME[curl-limit]}" -v b="${TIME[$2]}" 'BEGIN {printf "hub/loopback-limit %s ratio: %.2f\n", l, a/b}'
}
limit single-stream hub-single
limit parallel hub-parallel
limit "verified model" hub-verified
LABEL=$LISTING_COUNT; ((LISTING_COUNT % 1000 == 0)) && LABEL=$((LISTING_COUNT / 1000))k
for c in "${LISTING_CASES[@]}"; do
  [[ -n ${TIME[$c]:-} ]] || continue
  prefix="hub"; [[ $c == old-listing ]] && prefix="earlier hub"
  echo "$prefix listing $LABEL entries: ${TIME[$c]} s, ${RSS[$c]} MiB peak (listing ${LISTING_MIB} MiB)"
done
