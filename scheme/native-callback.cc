/*
 * Keeps one process-wide table from callback procedures to their native bodies and argument
 * counts; an insertion may move the slots, so a pointer that was found stays good only while
 * nothing more is recorded.
 */
#include "native-callback.hh"

#include "permanent-table.hh"

namespace
{
Permanent_table<Native_callback> table;
} // namespace

void
vo_note_native_callback (SCM proc, scm_t_subr body, int req, int opt)
{
  // One to three arguments: what callbacks are given.
  if (req < 0 || opt < 0 || req + opt < 1 || req + opt > 3)
    return;
  table.insert (proc, {body, static_cast<unsigned char> (req),
                       static_cast<unsigned char> (opt)});
}

Native_callback const *
vo_find_native_callback (SCM proc)
{
  return table.find (proc);
}
