/*
 * Maintains busyGrobs, a list of (end moment . grob) pairs in ascending order of end. Grobs
 * acknowledged during a step collect in started_now_; process_acknowledged sorts them and merges
 * them into the property. The start of a time step cuts off the front entries that have ended,
 * which works only because the list is sorted.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob.hh"
#include "stream-event.hh"
#include "vora-guile-macros.hh"
#include "warn.hh"

#include <algorithm>
#include <vector>

// Keeps busyGrobs: the grobs still sounding, by the moment they end.
class Grob_pq_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Grob_pq_engraver);

public:
  void initialize () override;
  void acknowledge_grob (Grob_info info) override;
  void start_translation_timestep ();
  void stop_translation_timestep () {}
  void process_acknowledged ();

private:
  struct Grob_pq_entry
  {
    Grob *grob_;
    Moment end_;
    bool operator< (Grob_pq_entry const &o) const { return end_ < o.end_; }
  };
  std::vector<Grob_pq_entry> started_now_;
};

Grob_pq_engraver::Grob_pq_engraver (Context *c) : Engraver (c) {}

void
Grob_pq_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Grob_pq_engraver, grob);
}

void
Grob_pq_engraver::initialize ()
{
  set_property (context (), "busyGrobs", SCM_EOL);
}

void
Grob_pq_engraver::acknowledge_grob (Grob_info info)
{
  // Without a causing event there is no length from which to work out an end.
  Stream_event *ev = info.event_cause ();
  if (!ev || info.grob ()->internal_has_interface (
               vo_symbol2scm ("multi-measure-interface")))
    return;
  Moment const now = now_mom ();
  Moment const len = get_event_length (ev, now);
  if (!len.to_bool ())
    return;
  // A grob of length 1/4 acknowledged at 1/2 is stored with end 3/4.
  started_now_.push_back (Grob_pq_entry{info.grob (), now + len});
}

namespace
{
Moment const *
entry_moment (SCM e)
{
  // Null marks a malformed entry; callers test for it before they compare.
  return scm_is_pair (e) ? unsmob<Moment> (SCM_CAR (e)) : nullptr;
}

// Merges the sorted lists A (new entries) and B, stable, A first on ties;
// entries without a moment are dropped.
SCM
merge_entries (SCM a, SCM b)
{
  SCM head = SCM_EOL;
  // Points at the slot where the next cell is linked. Cells are relinked, not allocated, so both
  // arguments are altered and the caller must own them.
  SCM *tail = &head;
  auto take = [&] (SCM &from) {
    SCM const cell = from;
    // The list has to advance before the cell's cdr is cleared, or its remainder would be lost.
    from = SCM_CDR (from);
    SCM_SETCDR (cell, SCM_EOL);
    *tail = cell;
    tail = SCM_CDRLOC (cell);
  };
  auto drop_bad = [] (SCM &list) {
    while (scm_is_pair (list) && !entry_moment (SCM_CAR (list)))
      {
        programming_error ("busyGrobs entry without an end moment: "
                           + vo_scm_write_string (SCM_CAR (list)));
        list = SCM_CDR (list);
      }
  };
  for (;;)
    {
      // Both heads must hold a moment before the comparison below dereferences them.
      drop_bad (a);
      drop_bad (b);
      if (!scm_is_pair (a) || !scm_is_pair (b))
        break;
      // New entries ending at 1/2 merged with old ones ending at 1/4 and 1/2 give old 1/4, new
      // 1/2, old 1/2.
      if (*entry_moment (SCM_CAR (b)) < *entry_moment (SCM_CAR (a)))
        take (b);
      else
        take (a);
    }
  *tail = scm_is_pair (a) ? a : b;
  return head;
}
} // namespace

void
Grob_pq_engraver::process_acknowledged ()
{
  // Stable, so grobs that end together keep the order of acknowledgement. The reverse walk then
  // conses the latest end first, which leaves the earliest at the head.
  std::stable_sort (started_now_.begin (), started_now_.end ());
  SCM lst = SCM_EOL;
  for (auto i = started_now_.rbegin (); i != started_now_.rend (); ++i)
    lst = scm_cons (scm_cons (i->end_.smobbed_copy (), i->grob_->self_cell ()),
                    lst);
  started_now_.clear ();
  SCM busy = get_property (context (), "busyGrobs");
  if (!vo_is_list (busy))
    {
      programming_error ("busyGrobs should be a list: "
                         + vo_scm_write_string (busy));
      busy = SCM_EOL;
    }
  // Nothing new and nothing to drop: the merge would only copy the list
  // that this context holds already.
  SCM here = SCM_UNDEFINED;
  // The list must be this context's own: one merely inherited goes on to the merge, which stores a
  // copy here.
  if (scm_is_null (lst)
      && context ()->here_defined (vo_symbol2scm ("busyGrobs"), &here)
      && scm_is_eq (here, busy))
    {
      bool clean = true;
      for (SCM s = busy; clean && scm_is_pair (s); s = SCM_CDR (s))
        clean = entry_moment (SCM_CAR (s)) != nullptr;
      if (clean)
        return;
    }
  // The property's own cells are not ours to change.
  busy = scm_list_copy (busy);
  set_property (context (), "busyGrobs", merge_entries (lst, busy));
}

void
Grob_pq_engraver::start_translation_timestep ()
{
  Moment const now = now_mom ();
  SCM const busy = get_property (context (), "busyGrobs");
  if (!vo_is_list (busy))
    {
      programming_error ("busyGrobs should be a list: "
                         + vo_scm_write_string (busy));
      set_property (context (), "busyGrobs", SCM_EOL);
      return;
    }
  SCM s = busy;
  // Stops at the first entry that has not ended. The comparison is strict, so at 1/2 the ends 1/4,
  // 1/2 and 1 leave 1/2 and 1. Malformed entries passed on the way go with the front.
  for (; scm_is_pair (s); s = SCM_CDR (s))
    {
      Moment const *m = entry_moment (SCM_CAR (s));
      if (!m)
        {
          programming_error ("busyGrobs entry without an end moment: "
                             + vo_scm_write_string (SCM_CAR (s)));
          continue;
        }
      if (!(*m < now))
        break;
    }
  // The remaining tail is shared with the old list, so nothing is copied, and the property is set
  // only if the front moved.
  if (!scm_is_eq (s, busy))
    set_property (context (), "busyGrobs", s);
}

VO_ADD_TRANSLATOR (Grob_pq_engraver, "",
                   "Administrate when certain grobs (e.g., note heads) stop"
                   " playing.",
                   "busyGrobs ", "busyGrobs ");

VO_DEFINE (vo_grob_pq_less_p, "vo:grob-pq<?", 2, 0, 0, (SCM a, SCM b),
           "Compare two grob priority queue entries.  This is an internal"
           " function.")
{
  Moment const *ma = entry_moment (a);
  if (!ma)
    vo_throw_wrong_type (__func__, 1, a, vo_string2scm ("busyGrobs entry"));
  Moment const *mb = entry_moment (b);
  if (!mb)
    vo_throw_wrong_type (__func__, 2, b, vo_string2scm ("busyGrobs entry"));
  // Only the end moments count; for two entries that end together the result is false in either
  // order.
  return scm_from_bool (*ma < *mb);
}
