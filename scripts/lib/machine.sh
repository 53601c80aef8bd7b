# Sourced by the scripts: what this process may really use of the machine,
# which inside a container or a control group is less than the machine has.

# The folders of this process's control group and of every group above it,
# innermost first: cgroup v2's unified tree with no argument, else the v1
# hierarchy of the named controller (cpu, memory). Nothing when there is none.
cgroup_folders() {
  local cg root
  if [ -z "${1:-}" ]; then
    cg=$(awk -F: '$1 == "0" { print $3 }' /proc/self/cgroup 2>/dev/null)
    root=/sys/fs/cgroup
  else
    cg=$(awk -F: -v c="$1" '$1 != "0" && ("," $2 ",") ~ ("," c ",") { print $3 }' /proc/self/cgroup 2>/dev/null)
    root="/sys/fs/cgroup/$1"
  fi
  [ -n "$cg" ] || return 0
  local dir="$root${cg%/}"
  while [ -d "$dir" ]; do
    echo "$dir"
    [ "$dir" = "$root" ] && break
    dir=$(dirname "$dir")
  done
}

# CPUs this process may run on: its affinity (nproc), lowered by a CPU quota
# of its control group (v2 cpu.max, v1 cpu.cfs_quota_us), rounded up.
available_cpus() {
  local cpus quota period dir
  cpus=$(nproc)
  while read -r dir; do
    quota=
    if [ -r "$dir/cpu.max" ]; then
      read -r quota period <"$dir/cpu.max"
    elif [ -r "$dir/cpu.cfs_quota_us" ]; then
      quota=$(cat "$dir/cpu.cfs_quota_us")
      period=$(cat "$dir/cpu.cfs_period_us")
    fi
    if [[ "$quota" =~ ^[0-9]+$ ]] && [ "$quota" -gt 0 ] && [ "${period:-0}" -gt 0 ]; then
      quota=$(( (quota + period - 1) / period ))
      cpus=$(( quota < cpus ? quota : cpus ))
    fi
  done < <(cgroup_folders; cgroup_folders cpu)
  echo $(( cpus < 1 ? 1 : cpus ))
}

# Memory this process may still take, in MiB: the kernel's estimate of
# available memory, lowered by the headroom left under the memory limit of its
# control group and of every group above it (v2 memory.max, v1
# memory.limit_in_bytes; the file cache a group holds counts as free, since
# the kernel reclaims it before it kills).
available_memory_mib() {
  local kib limit usage cache dir free
  kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
  while read -r dir; do
    limit=
    if [ -r "$dir/memory.max" ]; then
      limit=$(cat "$dir/memory.max")
      usage=$(cat "$dir/memory.current")
      cache=$(awk '$1 == "inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
    elif [ -r "$dir/memory.limit_in_bytes" ]; then
      limit=$(cat "$dir/memory.limit_in_bytes")
      usage=$(cat "$dir/memory.usage_in_bytes")
      cache=$(awk '$1 == "total_inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
    fi
    # "max", or near 2^63 in v1, is no limit.
    if [[ "$limit" =~ ^[0-9]+$ ]] && [ "${#limit}" -lt 19 ]; then
      free=$(( (limit - usage + ${cache:-0}) / 1024 ))
      kib=$(( free < kib ? free : kib ))
    fi
  done < <(cgroup_folders; cgroup_folders memory)
  echo $(( kib / 1024 ))
}
