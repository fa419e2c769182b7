/*
 * Measures the named phases of a run and logs them, but only when an environment variable asks for
 * it. mark closes the open phase and opens the next; closing takes a second sample and stores its
 * difference from the opening one, together with the memory levels at that moment. report closes
 * the last phase, logs a line for each and a total, and empties the list. An optional census, run
 * as a phase closes, breaks the live heap down by kind.
 */
#include "phase-timer.hh"

#include "std-string.hh"
#include "vora-guile.hh"
#include "warn.hh"

#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <gc/gc.h>
#include <gc/gc_mark.h>
#include <malloc.h>
#include <map>
#include <unordered_map>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// One closed phase. Times, collections and allocated are increments over the phase; heap, free,
// malloced and peak_rss are levels read at its end, in bytes.
struct Phase
{
  char const *name;
  double seconds;
  double cpu_seconds;
  long collections;
  double gc_seconds;
  double allocated;
  double heap;
  double free;
  double malloced;
  double peak_rss;
};

// Readings of counters that keep running, so it is the difference between two samples that
// measures a phase.
struct Sample
{
  Clock::time_point when;
  double cpu_seconds;
  long collections;
  double gc_seconds;
  double allocated;
};

// Being set is enough, even to an empty value. The environment is read on the first call, so
// setting the variable later has no effect.
bool
enabled ()
{
  static bool const on = getenv ("VORANTEL_PHASE_TIMES") != nullptr;
  return on;
}

// Guile counts the collections and the time they took.
Sample
sample ()
{
  // This clock adds up the processor time of all threads, so the cpu seconds of a phase can exceed
  // its elapsed seconds.
  struct timespec cpu;
  clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &cpu);
  Sample s {Clock::now (), double (cpu.tv_sec) + 1e-9 * double (cpu.tv_nsec),
            0, 0.0, double (GC_get_total_bytes ())};
  SCM stats = scm_gc_stats ();
  SCM times = scm_assq_ref (stats, scm_from_utf8_symbol ("gc-times"));
  SCM taken = scm_assq_ref (stats, scm_from_utf8_symbol ("gc-time-taken"));
  if (scm_is_exact_integer (times))
    s.collections = scm_to_long (times);
  // Guile gives the time in internal units: at 1,000,000,000 per second, 2,500,000,000 units make
  // 2.5 s. Without the entry the value stays 0.
  if (scm_is_exact_integer (taken))
    s.gc_seconds = scm_to_double (taken)
                   / scm_to_double (vo_eval_string (
                     "internal-time-units-per-second"));
  return s;
}


// A debugging aid (VORANTEL_HEAP_CENSUS): what the live heap holds after
// a full collection, by Guile type and smob class.
struct Census_object
{
  void *ptr;
  size_t size;
};

// Called with the collector's allocation lock held, so nothing here may allocate from the
// collected heap; the vector gets its memory from operator new.
void GC_CALLBACK
collect_object (void *obj, size_t bytes, void *data)
{
  static_cast<std::vector<Census_object> *> (data)->push_back ({obj, bytes});
}

void *
enumerate_locked (void *data)
{
  GC_enumerate_reachable_objects_inner (collect_object, data);
  return nullptr;
}

void
heap_census (char const *when)
{
  static bool const on = getenv ("VORANTEL_HEAP_CENSUS") != nullptr;
  if (!on)
    return;
  // The enumeration goes by the marks a collection leaves, hence a full one first.
  GC_gcollect ();
  std::vector<Census_object> objects;
  objects.reserve (1 << 20);
  GC_call_with_alloc_lock (enumerate_locked, &objects);
  std::unordered_map<void *, std::string> storage;
  std::map<std::string, std::pair<long, long>> kinds;
  // Names a block by its first word. The smob number is compared with scm_numsmob before it
  // indexes the table, as the word may be raw data that merely looks like a tag. An even first
  // word in a 16-byte block counts as a pair; a 48-byte block whose low seven bits are 0x15
  // becomes "tc7 0x15 / 48".
  auto name_of = [] (scm_t_bits w0, size_t size) -> std::string {
    if ((w0 & 0x7f) == scm_tc7_smob && long (SCM_TC2SMOBNUM (w0)) < scm_numsmob)
      {
        char const *n = scm_smobs[SCM_TC2SMOBNUM (w0)].name;
        return std::string ("smob ") + (n ? n : "?");
      }
    if ((w0 & 1) == 0 && size == 16)
      return "pair";
    if ((w0 & 7) == scm_tc3_struct)
      return "struct";
    return to_string ("tc7 0x%02x / %zu", unsigned (w0 & 0x7f), size);
  };
  // This pass must finish before the next one: a smob's second word is taken as the address of its
  // data, and that block may be listed ahead of the smob. The size test keeps the read of w[1]
  // inside the block.
  for (Census_object const &o : objects)
    {
      scm_t_bits const *w = static_cast<scm_t_bits const *> (o.ptr);
      if ((w[0] & 0x7f) == scm_tc7_smob && long (SCM_TC2SMOBNUM (w[0])) < scm_numsmob
          && o.size >= 16)
        {
          char const *n = scm_smobs[SCM_TC2SMOBNUM (w[0])].name;
          storage[reinterpret_cast<void *> (w[1])]
            = std::string ("storage ") + (n ? n : "?");
        }
    }
  for (Census_object const &o : objects)
    {
      auto const it = storage.find (o.ptr);
      std::string const name
        = it != storage.end ()
            ? it->second
            : name_of (*static_cast<scm_t_bits const *> (o.ptr), o.size);
      kinds[name].first++;
      kinds[name].second += long (o.size);
    }
  std::vector<std::pair<long, std::string>> order;
  long total = 0;
  for (auto const &[name, cs] : kinds)
    {
      order.emplace_back (cs.second, name);
      total += cs.second;
    }
  // Sorting the (bytes, name) pairs backwards puts the largest kind first. The total also covers
  // kinds beyond the 30 that are logged.
  std::sort (order.rbegin (), order.rend ());
  basic_progress (to_string ("census after %s: %zu objects, %.1f MB", when,
                             objects.size (), double (total) / (1 << 20)));
  for (size_t i = 0; i < order.size () && i < 30; i++)
    basic_progress (to_string ("  %10.2f MB %9ld  %s",
                               double (order[i].first) / (1 << 20),
                               kinds[order[i].second].first,
                               order[i].second.c_str ()));
}

std::vector<Phase> phases;
char const *current = nullptr;
Sample started;

// Does nothing without an open phase, so the first mark and a repeated report add no empty entry.
void
close_current ()
{
  if (!current)
    return;
  heap_census (current);
  Sample const now = sample ();
  // The collector's heap, its free part and what malloc holds (fonts,
  // native containers) at the end of the phase, and the peak so far.
  struct mallinfo2 const native = mallinfo2 ();
  // Linux gives ru_maxrss in kilobytes; it is stored as bytes like the other levels, so 524288 is
  // logged as 512 MB.
  struct rusage usage;
  getrusage (RUSAGE_SELF, &usage);
  phases.push_back ({current,
                     std::chrono::duration<double> (now.when - started.when)
                       .count (),
                     now.cpu_seconds - started.cpu_seconds,
                     now.collections - started.collections,
                     now.gc_seconds - started.gc_seconds,
                     now.allocated - started.allocated,
                     double (GC_get_heap_size ()),
                     double (GC_get_free_bytes ()),
                     double (native.uordblks + native.hblkhd),
                     double (usage.ru_maxrss) * 1024});
  current = nullptr;
}

double
megabytes (double bytes)
{
  return bytes / (1 << 20);
}
} // namespace

// NAME is kept as a pointer, so the string must live until report has run. The opening sample is
// taken last, which leaves the work of closing the previous phase out of the new one.
void
Phase_timer::mark (char const *name)
{
  if (!enabled ())
    return;
  close_current ();
  current = name;
  started = sample ();
}

void
Phase_timer::report ()
{
  if (!enabled ())
    return;
  close_current ();
  Phase total {"total", 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (Phase const &p : phases)
    {
      basic_progress (to_string ("phase %-14s %8.3f s %6ld collections %8.3f s;"
                                 " cpu %.3f s, allocated %.1f MB; heap %.1f"
                                 " MB (%.1f free), malloc %.1f MB, peak RSS"
                                 " %.1f MB",
                                 p.name, p.seconds, p.collections,
                                 p.gc_seconds, p.cpu_seconds,
                                 megabytes (p.allocated), megabytes (p.heap),
                                 megabytes (p.free), megabytes (p.malloced),
                                 megabytes (p.peak_rss)));
      // Increments alone are added up. Heap size and peak are levels, whose sum would mean
      // nothing, so the total line reads them anew.
      total.seconds += p.seconds;
      total.cpu_seconds += p.cpu_seconds;
      total.collections += p.collections;
      total.gc_seconds += p.gc_seconds;
      total.allocated += p.allocated;
    }
  struct rusage usage;
  getrusage (RUSAGE_SELF, &usage);
  basic_progress (to_string (
    "phase %-14s %8.3f s %6ld collections %8.3f s; cpu %.3f s, allocated"
    " %.1f MB; heap %.1f MB, peak RSS %.1f MB",
    total.name, total.seconds, total.collections, total.gc_seconds,
    total.cpu_seconds, total.allocated / (1 << 20),
    double (GC_get_heap_size ()) / (1 << 20), double (usage.ru_maxrss) / 1024));
  phases.clear ();
}
