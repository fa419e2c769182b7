#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "side-position-interface.hh"
#include "text-interface.hh"

// Makes a stanza number whenever the stanza property takes a new markup.
class Stanza_number_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Stanza_number_engraver);

public:
  void acknowledge_lyric_syllable (Grob_info info);
  void process_music ();
  void stop_translation_timestep () { text_ = nullptr; }

private:
  Item *text_ = nullptr;
  // Seen by the collector: the engraver lives in scanned storage.
  SCM last_stanza_ = SCM_EOL;
};

Stanza_number_engraver::Stanza_number_engraver (Context *c) : Engraver (c) {}

void
Stanza_number_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Stanza_number_engraver, lyric_syllable);
}

void
Stanza_number_engraver::process_music ()
{
  SCM const stanza = get_property (context (), "stanza");
  if (!Text_interface::is_markup (stanza) || scm_is_eq (stanza, last_stanza_))
    return;
  last_stanza_ = stanza;
  text_ = make_item ("StanzaNumber", SCM_EOL);
  set_property (text_, "text", stanza);
}

void
Stanza_number_engraver::acknowledge_lyric_syllable (Grob_info info)
{
  if (text_)
    Side_position_interface::add_support (text_, info.grob ());
}

VO_ADD_TRANSLATOR (Stanza_number_engraver,
                   /* create */ "StanzaNumber ",
                   /* doc */ "Engrave stanza numbers.",
                   /* read */ "stanza ",
                   /* write */ "");
