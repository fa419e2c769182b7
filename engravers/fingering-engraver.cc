/*
 * Turns the fingering events heard in a step into Fingering items and ties those items to the
 * heads, stems, flags and note columns of the same step. The listener gathers the events,
 * process_music makes the items, and the acknowledgers then work on whatever fingerings_ holds, so
 * the items must exist before the grobs are acknowledged. Both vectors are emptied at the end of
 * the step.
 */
#include "engraver.hh"
#include "item.hh"
#include "self-alignment-interface.hh"
#include "side-position-interface.hh"
#include "stream-event.hh"

#include <vector>

namespace
{
// Gives back -1 or 1 for a forced direction and 0 for everything else, so 2 or a symbol counts as
// no direction. The tests also guard scm_to_int, which raises a Scheme error on a value it cannot
// convert.
int
forced_direction (SCM d)
{
  return scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1)
           ? scm_to_int (d)
           : 0;
}
} // namespace

// Makes the fingerings that reach a voice as events of their own.
class Fingering_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Fingering_engraver);

public:
  void listen_fingering (Stream_event *ev) { events_.push_back (ev); }
  void process_music ();
  void acknowledge_rhythmic_head (Grob_info info) { support (info.grob ()); }
  void acknowledge_stem (Grob_info info) { support (info.grob ()); }
  void acknowledge_flag (Grob_info info) { support (info.grob ()); }
  void acknowledge_note_column (Grob_info info);
  void stop_translation_timestep ();

private:
  void make_script (int d, Stream_event *ev, std::size_t index);
  void support (Grob *g);

  // For one step: the events are protected by the listener, the grobs
  // live in the object model.
  std::vector<Stream_event *> events_;
  std::vector<Item *> fingerings_;
};

Fingering_engraver::Fingering_engraver (Context *c) : Engraver (c) {}

void
Fingering_engraver::boot ()
{
  VO_ADD_LISTENER (Fingering_engraver, fingering);
  VO_ADD_ACKNOWLEDGER (Fingering_engraver, rhythmic_head);
  VO_ADD_ACKNOWLEDGER (Fingering_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Fingering_engraver, flag);
  VO_ADD_ACKNOWLEDGER (Fingering_engraver, note_column);
}

void
Fingering_engraver::process_music ()
{
  // Runs backwards; the test comes before the decrement, so the unsigned index ends cleanly at 0.
  // Three events are made in the order 2, 1, 0, each with its own index.
  for (std::size_t i = events_.size (); i-- > 0;)
    make_script (forced_direction (get_property (events_[i], "direction")),
                 events_[i], i);
}

void
Fingering_engraver::make_script (int d, Stream_event *ev, std::size_t index)
{
  Item *fingering = make_item ("Fingering", ev->self_cell ());
  Side_position_interface::set_axis (fingering, Y);
  Self_alignment_interface::set_aligned_on_parent (fingering, X);

  // The event's index is added to the grob's own priority, or to 200 if that is no number: the
  // third event then gets 202. Without it, fingerings with the same base would tie.
  SCM const pri = get_property (fingering, "script-priority");
  SCM const base = scm_is_number (pri) ? pri : scm_from_int (200);
  set_property (fingering, "script-priority",
                scm_sum (base, scm_from_size_t (index)));

  // A direction on the event wins. Otherwise a stored -1, 0 or 1 is left alone, and any other
  // value, such as a procedure, is replaced by UP.
  if (d)
    set_property (fingering, "direction", scm_from_int (d));
  else if (!forced_direction (get_property_data (fingering, "direction"))
           && !scm_is_eq (get_property_data (fingering, "direction"),
                          scm_from_int (0)))
    set_property (fingering, "direction", scm_from_int (UP));
  fingerings_.push_back (fingering);
}

void
Fingering_engraver::support (Grob *g)
{
  for (Item *f : fingerings_)
    Side_position_interface::add_support (f, g);
}

void
Fingering_engraver::acknowledge_note_column (Grob_info info)
{
  for (Item *f : fingerings_)
    {
      // A later column in the same step replaces this parent, so the last one acknowledged counts.
      f->set_parent (info.grob (), X);
      set_property (f, "X-align-on-main-noteheads", SCM_BOOL_T);
    }
}

void
Fingering_engraver::stop_translation_timestep ()
{
  events_.clear ();
  fingerings_.clear ();
}

VO_ADD_TRANSLATOR (Fingering_engraver,
                   /* create */ "Fingering ",
                   /* doc */ "Create fingering scripts.",
                   /* read */ "",
                   /* write */ "");
