#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "melody-spanner.hh"
#include "pointer-group-interface.hh"

// Groups the stems of a melodic line, so that a neutral stem follows its
// neighbours' direction.
class Melody_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Melody_engraver);

public:
  void acknowledge_stem (Grob_info info) { stem_ = info.grob (); }
  void acknowledge_slur (Grob_info) { melody_item_ = nullptr; }
  void process_music ();
  void process_acknowledged ();
  void stop_translation_timestep () { stem_ = nullptr; }

private:
  Grob *melody_item_ = nullptr;
  Grob *stem_ = nullptr;
};

Melody_engraver::Melody_engraver (Context *c) : Engraver (c) {}

void
Melody_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Melody_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Melody_engraver, slur);
}

void
Melody_engraver::process_music ()
{
  if (scm_is_string (get_property (context (), "whichBar")))
    melody_item_ = nullptr;
}

void
Melody_engraver::process_acknowledged ()
{
  // The hook runs after every batch of acknowledgements: a stem joins once.
  if (!stem_ || unsmob<Grob> (get_object (stem_, "melody-spanner")))
    return;
  if (is_scm<Direction> (get_property_data (stem_, "neutral-direction")))
    return;
  if (!extract_grob_array (stem_, "rests").empty ())
    {
      melody_item_ = nullptr;
      return;
    }
  if (!melody_item_)
    melody_item_ = make_item ("MelodyItem", stem_->self_cell ());
  Melody_spanner::add_stem (melody_item_, stem_);
}

VO_ADD_TRANSLATOR (Melody_engraver,
                   /* create */ "MelodyItem ",
                   /* doc */ "Create information for context dependent"
                              " typesetting decisions.",
                   /* read */ "",
                   /* write */ "");
