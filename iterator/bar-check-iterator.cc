/*
 * Checks and sets the measure position that contexts hold in the measurePosition property. A bar
 * check reads it and warns when its main part is not zero; a partial sets it so that a given
 * length remains before the next bar line. Writes go to the context that defines the property, not
 * to the one the iterator stands in. A partial at the start acts at once, while a later one is
 * queued on the global context and finished by a callback.
 */
#include "music-iterator.hh"

#include "duration.hh"
#include "global-context.hh"
#include "international.hh"
#include "music.hh"

namespace
{
// A bar check: warns when its moment is not on a bar line.
class Bar_check_iterator : public Simple_music_iterator
{
public:
  void process (Moment m) override
  {
    // Done first so that the early returns below still leave the iterator moved on.
    advance (m);
    Context *c = get_context ();
    if (m.to_bool () || !c)
      return;
    if (scm_is_eq (get_property (c, "ignoreBarChecks"), SCM_BOOL_T))
      return;
    SCM const mp = get_property (c, "measurePosition");
    Moment const *pos = unsmob<Moment> (mp);
    // Only the main part decides: a position of 0 with a grace part passes.
    if (!pos || !pos->main_part_.sign ())
      return;
    if (scm_is_eq (get_property (c, "barCheckSynchronize"), SCM_BOOL_T))
      {
        SCM v;
        // Starts a measure here by setting the position to zero; the warning below is still given.
        if (Context *w = c->where_defined (vo_symbol2scm ("measurePosition"), &v))
          set_property (w, "measurePosition", Moment ().smobbed_copy ());
      }
    else
      {
        // A check failing at the position last recorded stays silent: after a warning at 1/4
        // another at 1/4 is dropped, while one at 1/2 is reported and recorded instead.
        Moment const *last = unsmob<Moment> (get_property (c, "barCheckLastFail"));
        if (last && *last == *pos)
          return;
        set_property (c, "barCheckLastFail", mp);
      }
    music_->warning (_f ("barcheck failed at: %s", pos->to_string ().c_str ()));
  }
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
};

VO_ITERATOR_CONSTRUCTOR (Bar_check_iterator);
} // namespace

// An upbeat: the measure position leaves exactly its length before the
// next bar line.
class Partial_iterator : public Simple_music_iterator
{
public:
  void process (Moment m) override;
  VO_DECLARE_SCHEME_CALLBACK (constructor, ());
  VO_DECLARE_SCHEME_CALLBACK (finalization, (SCM context, SCM length));
};

void
Partial_iterator::process (Moment m)
{
  Duration const *dur = unsmob<Duration> (get_property (music_, "duration"));
  Context *c = get_context ();
  if (!dur)
    programming_error ("invalid duration in \\partial");
  else if (c)
    {
      Moment const length (dur->get_length ());
      SCM v = SCM_EOL;
      Context *timing = c->where_defined (vo_symbol2scm ("measurePosition"), &v);
      if (!timing)
        programming_error ("missing Timing in \\partial");
      else if (c->now_mom () <= Moment ())
        {
          // A length of 1/4 gives position -1/4, which reaches 0 at the bar line. The old grace
          // part is kept so that grace notes before the upbeat still count.
          Moment const *old = unsmob<Moment> (v);
          Moment pos (Rational (0), old ? old->grace_part_ : Rational (0));
          set_property (timing, "measurePosition", (pos - length).smobbed_copy ());
        }
      else
        {
          // Stays set until the finalization removes it. Context and length are handed over as
          // Scheme values because the callback runs after this method has returned.
          set_property (timing, "partialBusy", SCM_BOOL_T);
          if (Global_context *g = find_global_context (c))
            g->add_finalization (scm_list_3 (finalization_proc,
                                             timing->self_cell (),
                                             length.smobbed_copy ()));
        }
    }
  advance (m);
}

SCM
Partial_iterator::finalization (SCM ctx, SCM length)
{
  Context *c = vo_smob_arg<Context> (ctx, 1, "finalization");
  Moment const *l = vo_smob_arg<Moment> (length, 2, "finalization");
  Moment pos = robust_scm2moment (get_property (c, "measurePosition"), Moment ());
  // Replaces the main part and keeps the grace part: in a measure of length 1, a partial of 1/4
  // gives position 3/4.
  pos.main_part_ = measure_length (c);
  set_property (c, "measurePosition", (pos - *l).smobbed_copy ());
  c->unset_property (vo_symbol2scm ("partialBusy"));
  return SCM_UNSPECIFIED;
}
VO_MAKE_SCHEME_CALLBACK (Partial_iterator, finalization, 2);

VO_ITERATOR_CONSTRUCTOR (Partial_iterator);
