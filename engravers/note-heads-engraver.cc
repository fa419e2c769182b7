/*
 * Collects the note events of a time step and turns each into a NoteHead item with a staff
 * position and, where shapeNoteStyles gives one, a style. listen_note fills note_evs_,
 * process_music reads it and stop_translation_timestep empties it, so that no note is engraved
 * again in the next step. The position is the pitch's step count, or the result of
 * staffLineLayoutFunction, plus middleCPosition; the two values that come from Scheme both pass
 * through staff_offset first.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "music.hh"
#include "pitch.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// A number as an integer staff offset: rounded, and kept in a range that
// no staff reaches, so that sums cannot overflow.
bool
staff_offset (SCM x, long *out)
{
  if (!scm_is_real (x))
    return false;
  // Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
  double const d = std::nearbyint (scm_to_double (x));
  // The negated comparison also refuses NaN, which would slip through a plain "greater than" test.
  // On refusal *out is left as it was.
  if (!(std::abs (d) <= 1e6))
    return false;
  *out = static_cast<long> (d);
  return true;
}
} // namespace

// Makes a note head for every note of the step.
class Note_heads_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Note_heads_engraver);

public:
  void listen_note (Stream_event *ev) { note_evs_.push_back (ev); }
  void process_music ();
  void stop_translation_timestep () { note_evs_.clear (); }

private:
  // Held for the step only: the listener protects them.
  std::vector<Stream_event *> note_evs_;
};

Note_heads_engraver::Note_heads_engraver (Context *c) : Engraver (c) {}

void
Note_heads_engraver::boot ()
{
  VO_ADD_LISTENER (Note_heads_engraver, note);
}

void
Note_heads_engraver::process_music ()
{
  if (note_evs_.empty ())
    return;
  SCM c0 = get_property (context (), "middleCPosition");
  SCM layout_proc = get_property (context (), "staffLineLayoutFunction");
  long middle_c = 0;
  bool const has_middle_c = staff_offset (c0, &middle_c);

  for (Stream_event *ev : note_evs_)
    {
      Item *note = make_item ("NoteHead", ev->self_cell ());
      SCM pitch_scm = get_property (ev, "pitch");
      Pitch const *pit = unsmob<Pitch> (pitch_scm);
      long pos = 0;
      // A note without a pitch keeps 0 and so lands at middle_c, or at 0 without one.
      if (pit)
        {
          pos = pit->steps ();
          if (vo_is_procedure (layout_proc))
            {
              // A usable number replaces the steps. Anything else keeps them, with a warning
              // unless the result is unbound.
              SCM r = call_user_procedure (ev, layout_proc,
                                           scm_list_1 (pitch_scm));
              long p = 0;
              if (staff_offset (r, &p))
                pos = p;
              else if (!SCM_UNBNDP (r))
                ev->warning (_f ("staffLineLayoutFunction should give a"
                                 " number, not %s; using the pitch",
                                 vo_scm_write_string (r).c_str ()));
            }
        }
      // For example, 4 steps with a middleCPosition of -6 give position -2.
      if (has_middle_c)
        pos += middle_c;
      set_property (note, "staff-position",
                    scm_from_long (std::clamp (pos, -10000000L, 10000000L)));

      SCM shape_vector = get_property (context (), "shapeNoteStyles");
      if (scm_is_vector (shape_vector) && pit)
        {
          Pitch const *tonic = unsmob<Pitch> (get_property (context (), "tonic"));
          int const tonic_step = tonic ? tonic->get_notename () : 0;
          // Degree above the tonic. Adding 7 keeps the difference from going negative: notename 0
          // over tonic 4 gives (0 - 4 + 7) % 7 = 3.
          int const delta = (pit->get_notename () - tonic_step + 7) % 7;
          // A vector too short for this degree, or an entry that is not a symbol, leaves the style
          // untouched.
          if (delta >= 0
              && static_cast<size_t> (delta) < scm_c_vector_length (shape_vector))
            {
              SCM style = scm_c_vector_ref (shape_vector, delta);
              if (scm_is_symbol (style))
                set_property (note, "style", style);
            }
        }
    }
}

VO_ADD_TRANSLATOR (Note_heads_engraver,
                   /* create */ "NoteHead ",
                   /* doc */ "Generate note heads.",
                   /* read */ "middleCPosition staffLineLayoutFunction ",
                   /* write */ "");
