# The mixed tree of about 1 GB that run.sh copies and verify.sh reads back:
# 12 album folders of 10 MP3-sized files of 4 to 10 MB of random bytes, a
# 120 kB "Folder.jpg" in each, and two files of 100 MB in "Live".
# make_bench_tree FOLDER: fills FOLDER and sets size_total (bytes of audio).
make_bench_tree() {
  local tree=$1 album folder track size
  mkdir -p "$tree"
  size_total=0
  for album in $(seq -w 1 12); do
    folder="$tree/Artist $((10#$album % 4))/Album $album"
    mkdir -p "$folder"
    head -c 120000 /dev/urandom > "$folder/Folder.jpg"
    for track in $(seq -w 1 10); do
      size=$(( (4 + (10#$album * 7 + 10#$track * 3) % 7) * 1000000 ))
      head -c "$size" /dev/urandom > "$folder/$track - Title.mp3"
      size_total=$((size_total + size))
    done
  done
  mkdir -p "$tree/Live"
  head -c 100000000 /dev/urandom > "$tree/Live/live set.mp3"
  head -c 100000000 /dev/urandom > "$tree/Live/radio show.mp3"
  size_total=$((size_total + 200000000))
}

# prepare_bench_tree WORK: the tree in WORK/Music, its songs listed in
# WORK/list.m3u; sets source, and says how big the tree is.
prepare_bench_tree() {
  source="$1/Music"
  make_bench_tree "$source"
  find "$source" -name '*.mp3' | sort > "$1/list.m3u"
  echo "tree: $(find "$source" -type f | wc -l) files, $((size_total / 1000000)) MB of audio"
}
