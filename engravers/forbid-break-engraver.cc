#include "context.hh"
#include "engraver.hh"
#include "vora-guile.hh"
#include "warn.hh"

// Forbids a line break where a note started earlier is still sounding.
class Forbid_line_break_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Forbid_line_break_engraver);

public:
  void start_translation_timestep ();
};

Forbid_line_break_engraver::Forbid_line_break_engraver (Context *c)
  : Engraver (c)
{
}

void
Forbid_line_break_engraver::boot ()
{
}

namespace
{
// The grob of a (Moment . grob) entry, else null with a programming error.
Grob *
entry_grob (SCM e, Moment const **end)
{
  if (scm_is_pair (e))
    {
      *end = unsmob<Moment> (SCM_CAR (e));
      Grob *g = unsmob<Grob> (SCM_CDR (e));
      if (*end && g)
        return g;
    }
  programming_error ("busyGrobs entry should be a pair of a moment and a grob: "
                     + vo_scm_write_string (e));
  return nullptr;
}
} // namespace

void
Forbid_line_break_engraver::start_translation_timestep ()
{
  SCM busy = get_property (context (), "busyGrobs");
  Rational const now = now_mom ().main_part_;
  bool front = true;
  bool forbid = false;
  vo_for_each (busy, [&] (SCM e) {
    Moment const *end = nullptr;
    Grob *g = entry_grob (e, &end);
    if (!g)
      return;
    // Notes that end now leave the break free.
    if (front && !Rational::compare (end->main_part_, now))
      return;
    front = false;
    if (g->internal_has_interface (vo_symbol2scm ("rhythmic-grob-interface")))
      forbid = true;
  });
  if (forbid)
    if (Context *score = find_score_context ())
      set_property (score, "forbidBreak", SCM_BOOL_T);
}

VO_ADD_TRANSLATOR (Forbid_line_break_engraver,
                   /* grobs */ "",
                   /* desc */
                   "Forbid line breaks when note heads are still playing at"
                   " some point.",
                   /* read */ "busyGrobs ",
                   /* write */ "forbidBreak ");
