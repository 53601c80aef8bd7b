# Sourced by the scripts: what this process may really use of the machine,
# which inside a container or a control group is less than the machine has.

# CPUs this process may run on: its affinity (nproc), lowered by a CPU quota
# of its control group (v2 cpu.max, v1 cpu.cfs_quota_us), rounded up.
available_cpus() {
  local cpus quota period cg dir
  cpus=$(nproc)
  cg=$(awk -F: '$1 == "0" { print $3 }' /proc/self/cgroup 2>/dev/null)
  dir="/sys/fs/cgroup${cg}"
  while [ -n "$cg" ] && [ -d "$dir" ] && [ "$dir" != /sys/fs ]; do
    if [ -r "$dir/cpu.max" ]; then
      read -r quota period <"$dir/cpu.max"
      if [ "$quota" != max ] && [ "${period:-0}" -gt 0 ]; then
        cpus=$(( (quota + period - 1) / period < cpus ? (quota + period - 1) / period : cpus ))
      fi
    fi
    dir=$(dirname "$dir")
  done
  cg=$(awk -F: '$2 ~ /(^|,)cpu(,|$)/ { print $3 }' /proc/self/cgroup 2>/dev/null)
  dir="/sys/fs/cgroup/cpu${cg}"
  while [ -n "$cg" ] && [ -d "$dir" ] && [ "$dir" != /sys/fs/cgroup ]; do
    if [ -r "$dir/cpu.cfs_quota_us" ]; then
      quota=$(cat "$dir/cpu.cfs_quota_us")
      period=$(cat "$dir/cpu.cfs_period_us")
      if [ "$quota" -gt 0 ] && [ "$period" -gt 0 ]; then
        cpus=$(( (quota + period - 1) / period < cpus ? (quota + period - 1) / period : cpus ))
      fi
    fi
    dir=$(dirname "$dir")
  done
  echo $(( cpus < 1 ? 1 : cpus ))
}

# Memory this process may still take, in MiB: the kernel's estimate of
# available memory, lowered by the headroom left under the memory limit of its
# control group and of every group above it (v2 memory.max, v1
# memory.limit_in_bytes; the file cache a group holds counts as free, since
# the kernel reclaims it before it kills).
available_memory_mib() {
  local kib limit usage cache cg dir free
  kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
  cg=$(awk -F: '$1 == "0" { print $3 }' /proc/self/cgroup 2>/dev/null)
  dir="/sys/fs/cgroup${cg}"
  while [ -n "$cg" ] && [ -d "$dir" ] && [ "$dir" != /sys/fs ]; do
    if [ -r "$dir/memory.max" ] && [ "$(cat "$dir/memory.max")" != max ]; then
      limit=$(cat "$dir/memory.max")
      usage=$(cat "$dir/memory.current")
      cache=$(awk '$1 == "inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
      free=$(( (limit - usage + ${cache:-0}) / 1024 ))
      kib=$(( free < kib ? free : kib ))
    fi
    dir=$(dirname "$dir")
  done
  cg=$(awk -F: '$2 ~ /(^|,)memory(,|$)/ { print $3 }' /proc/self/cgroup 2>/dev/null)
  dir="/sys/fs/cgroup/memory${cg}"
  while [ -n "$cg" ] && [ -d "$dir" ] && [ "$dir" != /sys/fs/cgroup ]; do
    if [ -r "$dir/memory.limit_in_bytes" ]; then
      limit=$(cat "$dir/memory.limit_in_bytes")
      # An unlimited group reports a number near 2^63.
      if [ "${#limit}" -lt 19 ]; then
        usage=$(cat "$dir/memory.usage_in_bytes")
        cache=$(awk '$1 == "total_inactive_file" { print $2 }' "$dir/memory.stat" 2>/dev/null)
        free=$(( (limit - usage + ${cache:-0}) / 1024 ))
        kib=$(( free < kib ? free : kib ))
      fi
    fi
    dir=$(dirname "$dir")
  done
  echo $(( kib / 1024 ))
}
