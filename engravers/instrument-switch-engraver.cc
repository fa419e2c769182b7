/*
 * Compares instrumentCueName with the value of the step before and makes one text item when it has
 * changed to markup.
 */
#include "engraver.hh"
#include "item.hh"
#include "text-interface.hh"

// A cue text each time instrumentCueName takes a new markup.
class Instrument_switch_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Instrument_switch_engraver);

public:
  void derived_mark () const override;
  void process_music ();

private:
  // The value last seen, compared by identity.
  SCM last_cue_name_ = SCM_EOL;
};

Instrument_switch_engraver::Instrument_switch_engraver (Context *c)
  : Engraver (c)
{
}

void
Instrument_switch_engraver::boot ()
{
}

void
Instrument_switch_engraver::derived_mark () const
{
  // Marking also keeps the old value from being freed, so a new value cannot turn up at its
  // address and pass for it.
  scm_gc_mark (last_cue_name_);
}

void
Instrument_switch_engraver::process_music ()
{
  SCM const cue = get_property (this, "instrumentCueName");
  if (scm_is_eq (cue, last_cue_name_))
    return;
  if (Text_interface::is_markup (cue))
    {
      Item *text = make_item ("InstrumentSwitch", SCM_EOL);
      set_property (text, "text", cue);
    }
  // Values that are not markup are stored too: a cue that is set, unset and later set again is
  // printed twice.
  last_cue_name_ = cue;
}

VO_ADD_TRANSLATOR (Instrument_switch_engraver,
                   /* create */ "InstrumentSwitch ",
                   /* doc */ "Create a cue text for taking instrument.",
                   /* read */ "instrumentCueName ",
                   /* write */ "");
