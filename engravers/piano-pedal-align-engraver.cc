/*
 * Pedal scripts and brackets are sorted by the class of their event, and each pedal's grobs join
 * one line spanner, made when the first of them appears. At the end of each step the line's bounds
 * are set from that step's script or brackets, and the step's note columns become its support. A
 * line closes in the first step that has neither a script nor a bracket going on. finalize bounds
 * whatever is still open.
 */
#include "axis-group-interface.hh"
#include "command-column-bound.hh"
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <vector>

// One line per piano pedal for its texts and brackets, beside the notes.
class Piano_pedal_align_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Piano_pedal_align_engraver);

public:
  // The values index pedal_info_ and the grob names in make_line_spanner, so all three must keep
  // the same order; NUM_PEDAL_TYPES is their size and has to stay last.
  enum Pedal_type
  {
    SOSTENUTO,
    SUSTAIN,
    UNA_CORDA,
    NUM_PEDAL_TYPES
  };

  void acknowledge_note_column (Grob_info info);
  void acknowledge_piano_pedal_bracket (Grob_info info);
  void acknowledge_piano_pedal_script (Grob_info info);
  void acknowledge_end_piano_pedal_bracket (Grob_info info);
  void start_translation_timestep ();
  void stop_translation_timestep ();
  void finalize () override;

private:
  struct Pedal_align_info
  {
    // Null while this pedal has no line; the other members take effect at the end of a step only
    // if it is set.
    Spanner *line_spanner = nullptr;
    // Holds for one step, unlike the bracket, which stays until its line closes.
    Grob *pedal_script = nullptr;
    Spanner *pedal_bracket = nullptr;
    Spanner *ended_bracket = nullptr;
  };

  Pedal_type get_grob_pedal_type (Grob_info info);
  Spanner *make_line_spanner (Pedal_type t, Grob *cause);

  Pedal_align_info pedal_info_[NUM_PEDAL_TYPES];
  // Cleared, not freed, every step.
  std::vector<Grob *> note_columns_;
  bool reported_no_column_ = false;
};

Piano_pedal_align_engraver::Piano_pedal_align_engraver (Context *c)
  : Engraver (c)
{
}

void
Piano_pedal_align_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Piano_pedal_align_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Piano_pedal_align_engraver, piano_pedal_bracket);
  VO_ADD_ACKNOWLEDGER (Piano_pedal_align_engraver, piano_pedal_script);
  VO_ADD_END_ACKNOWLEDGER (Piano_pedal_align_engraver, piano_pedal_bracket);
}

Piano_pedal_align_engraver::Pedal_type
Piano_pedal_align_engraver::get_grob_pedal_type (Grob_info info)
{
  if (Stream_event *ev = info.event_cause ())
    {
      if (in_event_class (ev, "sostenuto-event"))
        return SOSTENUTO;
      if (in_event_class (ev, "sustain-event"))
        return SUSTAIN;
      if (in_event_class (ev, "una-corda-event"))
        return UNA_CORDA;
    }
  // The result is used as an array index, so an unknown event still has to yield a valid type.
  programming_error ("Unknown piano pedal type.  Defaulting to sustain");
  return SUSTAIN;
}

Spanner *
Piano_pedal_align_engraver::make_line_spanner (Pedal_type t, Grob *cause)
{
  // A reference to the member, so that the new spanner is stored for later calls. The first grob
  // of a line is its cause; later ones get the same line back.
  Spanner *&line = pedal_info_[t].line_spanner;
  if (!line)
    {
      static char const *const names[NUM_PEDAL_TYPES]
        = {"SostenutoPedalLineSpanner", "SustainPedalLineSpanner",
           "UnaCordaPedalLineSpanner"};
      // The grob's name is picked at run time.
      line = internal_make_spanner (scm_from_utf8_symbol (names[t]),
                                    cause->self_cell (), __FILE__, __LINE__,
                                    __func__);
    }
  return line;
}

void
Piano_pedal_align_engraver::start_translation_timestep ()
{
  // Note columns support the lines of their own step alone.
  note_columns_.clear ();
}

void
Piano_pedal_align_engraver::acknowledge_note_column (Grob_info info)
{
  note_columns_.push_back (info.grob ());
}

void
Piano_pedal_align_engraver::acknowledge_piano_pedal_script (Grob_info info)
{
  Pedal_type const t = get_grob_pedal_type (info);
  // Asking for the line here also creates it, so a script or a bracket is enough to open one.
  Axis_group_interface::add_element (make_line_spanner (t, info.grob ()),
                                     info.grob ());
  pedal_info_[t].pedal_script = info.grob ();
}

void
Piano_pedal_align_engraver::acknowledge_piano_pedal_bracket (Grob_info info)
{
  Pedal_type const t = get_grob_pedal_type (info);
  Axis_group_interface::add_element (make_line_spanner (t, info.grob ()),
                                     info.grob ());
  pedal_info_[t].pedal_bracket = dynamic_cast<Spanner *> (info.grob ());
}

void
Piano_pedal_align_engraver::acknowledge_end_piano_pedal_bracket (
  Grob_info info)
{
  Pedal_type const t = get_grob_pedal_type (info);
  // No line is made here: the one opened by the bracket's start is used.
  pedal_info_[t].ended_bracket = dynamic_cast<Spanner *> (info.grob ());
}

void
Piano_pedal_align_engraver::stop_translation_timestep ()
{
  for (Pedal_align_info &p : pedal_info_)
    {
      Spanner *const line = p.line_spanner;
      if (!line)
        continue;
      // A script decides both bounds, even with a bracket in the same step. The left bound is set
      // once and the right one moves along: scripts in steps 1 and 4 under one bracket leave the
      // line running from the first to the second.
      if (p.pedal_script)
        {
          if (!line->get_bound (LEFT))
            line->set_bound (LEFT, p.pedal_script);
          line->set_bound (RIGHT, p.pedal_script);
        }
      else if (p.pedal_bracket)
        {
          // A bracket without a script lends its own left bound, and its right one when it has
          // ended. Either may not be set yet, hence the checks.
          if (!line->get_bound (LEFT) && p.pedal_bracket->get_bound (LEFT))
            line->set_bound (LEFT, p.pedal_bracket->get_bound (LEFT));
          if (p.ended_bracket && p.ended_bracket->get_bound (RIGHT))
            line->set_bound (RIGHT, p.ended_bracket->get_bound (RIGHT));
        }
      else if (p.ended_bracket && p.ended_bracket->get_bound (RIGHT))
        line->set_bound (RIGHT, p.ended_bracket->get_bound (RIGHT));

      // Done before the line may close below, so that it also keeps clear of the notes in its last
      // step.
      for (Grob *col : note_columns_)
        Side_position_interface::add_support (line, col);

      // When a new bracket starts as the old one ends, pedal_bracket is the new one and differs
      // from ended_bracket, so the line goes on. With a lone script in step 1 and nothing in step
      // 2, the line closes in step 2 and keeps the script as both bounds.
      if (!p.pedal_script
          && (!p.pedal_bracket || p.pedal_bracket == p.ended_bracket))
        {
          announce_end_grob (line, SCM_EOL);
          // Forgetting the line makes the next script or bracket of this pedal start a fresh one.
          p.line_spanner = nullptr;
          p.pedal_bracket = nullptr;
          p.ended_bracket = nullptr;
        }
    }
  for (Pedal_align_info &p : pedal_info_)
    p.pedal_script = nullptr;
}

void
Piano_pedal_align_engraver::finalize ()
{
  // A pedal held to the end never met the closing test, so its line ends at the current command
  // column. Resetting the whole entry drops its bracket pointers too.
  for (Pedal_align_info &p : pedal_info_)
    if (p.line_spanner)
      {
        bound_at_column (this, p.line_spanner, RIGHT, "currentCommandColumn",
                         &reported_no_column_);
        p = Pedal_align_info ();
      }
}

VO_ADD_TRANSLATOR (Piano_pedal_align_engraver,
                   /* create */
                   "SostenutoPedalLineSpanner SustainPedalLineSpanner"
                   " UnaCordaPedalLineSpanner ",
                   /* doc */ "Align piano pedal symbols and brackets.",
                   /* read */ "currentCommandColumn ",
                   /* write */ "");
