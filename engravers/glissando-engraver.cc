/*
 * Draws Glissando spanners from the heads of one note column to those of a later one. An event
 * sets start_requested_ in process_music, a column acknowledged in that step opens the lines, and
 * the end of the step turns the request into end_pending_. The next column that is not skipped
 * gives the lines their right bounds. Lines still open at the end are removed in finalize with a
 * warning.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-array.hh"
#include "international.hh"
#include "item.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <cstdint>
#include <vector>

// Lines from the heads of a note to those of the next note of the voice.
class Glissando_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Glissando_engraver);

public:
  void listen_glissando (Stream_event *ev);
  void acknowledge_note_column (Grob_info info);
  void process_music ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  // Runs parallel to start_positions_ and end_positions_: line i leaves head start_positions_[i]
  // and is due at head end_positions_[i]. The three must be filled and emptied together while
  // lines are open.
  std::vector<Spanner *> open_glissandi_;
  // Lines whose end head did not exist in the column reached. They are announced as ended at once
  // but removed only in finalize.
  std::vector<Spanner *> dropped_glissandi_;
  bool start_requested_ = false;
  bool end_pending_ = false;
  Stream_event *glissando_event_ = nullptr;
  std::vector<std::size_t> start_positions_;
  std::vector<std::size_t> end_positions_;
};

Glissando_engraver::Glissando_engraver (Context *c) : Engraver (c) {}

void
Glissando_engraver::boot ()
{
  VO_ADD_LISTENER (Glissando_engraver, glissando);
  VO_ADD_ACKNOWLEDGER (Glissando_engraver, note_column);
}

void
Glissando_engraver::listen_glissando (Stream_event *ev)
{
  // The first event of a step is kept; a further one is just reported against it.
  if (!glissando_event_)
    glissando_event_ = ev;
  else
    warn_reassign_event_ptr (*glissando_event_, ev);
}

void
Glissando_engraver::process_music ()
{
  if (glissando_event_)
    start_requested_ = true;
}

namespace
{
bool
is_int32 (SCM x)
{
  // The range keeps scm_to_long from raising an error even where long has 32 bits.
  return scm_is_exact_integer (x)
         && scm_is_signed_integer (x, INT32_MIN, INT32_MAX);
}
} // namespace

void
Glissando_engraver::acknowledge_note_column (Grob_info info)
{
  Grob *col = info.grob ();
  // A skipped column neither ends nor starts lines, so open ones wait for a later column.
  if (scm_is_eq (get_property (col, "glissando-skip"), SCM_BOOL_T))
    return;
  Grob_array *heads = unsmob<Grob_array> (get_object (col, "note-heads"));
  std::size_t const h = heads ? heads->size () : 0;
  // Ending comes before starting, so one note can close a glissando and open the next; the other
  // way round, the new lines would be closed on their own column.
  if (end_pending_)
    {
      // Counts just the lines that find their head, so the indices have no gaps: with two heads
      // and end positions 0, 5, 1, the first line gets 0, the second is dropped and the third gets
      // 1.
      int n = 0;
      for (std::size_t i = 0; i < open_glissandi_.size (); i++)
        {
          Spanner *g = open_glissandi_[i];
          std::size_t const e = end_positions_[i];
          if (e < h)
            {
              g->set_bound (RIGHT, heads->grob (e));
              set_property (g, "glissando-index", scm_from_int (n++));
              announce_end_grob (g, heads->grob (e)->self_cell ());
            }
          else
            {
              dropped_glissandi_.push_back (g);
              announce_end_grob (g, SCM_EOL);
            }
        }
      start_positions_.clear ();
      end_positions_.clear ();
      open_glissandi_.clear ();
      end_pending_ = false;
    }
  if (!start_requested_)
    return;
  // An empty list pairs each head with the head of the same index. Otherwise the map's entries
  // decide, and malformed ones are passed over.
  SCM const map = get_property (context (), "glissandoMap");
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  if (scm_is_null (map))
    for (std::size_t i = 0; i < h; i++)
      pairs.emplace_back (i, i);
  else
    for (SCM s = map; scm_is_pair (s); s = SCM_CDR (s))
      {
        SCM const entry = SCM_CAR (s);
        if (!scm_is_pair (entry))
          continue;
        SCM const a = SCM_CAR (entry);
        SCM const b = SCM_CDR (entry);
        if (!is_int32 (a) || !is_int32 (b))
          continue;
        long const sp = scm_to_long (a);
        long const ep = scm_to_long (b);
        // The signs are tested before the cast, which would turn -1 into a huge index. With two
        // heads, (0 . 1) is kept and (4 . 0) is not. The end index can be checked only once the
        // next column is known.
        if (sp >= 0 && ep >= 0 && static_cast<std::size_t> (sp) < h)
          pairs.emplace_back (sp, ep);
      }
  for (auto const &[sp, ep] : pairs)
    {
      start_positions_.push_back (sp);
      end_positions_.push_back (ep);
      Spanner *g = make_spanner ("Glissando", glissando_event_
                                                ? glissando_event_->self_cell ()
                                                : SCM_EOL);
      open_glissandi_.push_back (g);
      // heads is not null here: a pair exists only if its start index is below h, so h is at least
      // 1.
      g->set_bound (LEFT, heads->grob (sp));
    }
}

void
Glissando_engraver::stop_translation_timestep ()
{
  if (start_requested_)
    {
      // A request from a moment without a note column (a skip) while
      // lines still wait for their end: said at the request.
      if (end_pending_)
        {
          if (glissando_event_)
            glissando_event_->warning (_ ("overwriting glissando"));
          else
            programming_error ("overwriting glissando");
        }
      // Set at the end of the step and not earlier, so that the column that opens the lines does
      // not also end them.
      end_pending_ = true;
      start_requested_ = false;
    }
  glissando_event_ = nullptr;
}

void
Glissando_engraver::finalize ()
{
  if (!open_glissandi_.empty ())
    {
      // Said at the glissando, whose cause is its event.
      open_glissandi_.front ()->warning (_ ("unterminated glissando"));
      for (Spanner *g : open_glissandi_)
        g->suicide ();
    }
  // These go whether or not a line is still open.
  for (Spanner *g : dropped_glissandi_)
    g->suicide ();
  open_glissandi_.clear ();
  dropped_glissandi_.clear ();
}

VO_ADD_TRANSLATOR (Glissando_engraver,
                   /* create */ "Glissando ",
                   /* doc */ "Engrave glissandi.",
                   /* read */ "glissandoMap ",
                   /* write */ "");
