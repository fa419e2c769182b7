#include "engraver.hh"
#include "side-position-interface.hh"

#include <vector>

// Gives every stanza number of a time step all syllables of that step as
// supports, so that the numbers of several lyric lines line up.
class Stanza_number_align_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Stanza_number_align_engraver);

public:
  void acknowledge_lyric_syllable (Grob_info info)
  {
    lyrics_.push_back (info.grob ());
  }
  void acknowledge_stanza_number (Grob_info info)
  {
    stanza_numbers_.push_back (info.grob ());
  }
  void stop_translation_timestep ();

private:
  std::vector<Grob *> lyrics_;
  std::vector<Grob *> stanza_numbers_;
};

Stanza_number_align_engraver::Stanza_number_align_engraver (Context *c)
  : Engraver (c)
{
}

void
Stanza_number_align_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Stanza_number_align_engraver, lyric_syllable);
  VO_ADD_ACKNOWLEDGER (Stanza_number_align_engraver, stanza_number);
}

void
Stanza_number_align_engraver::stop_translation_timestep ()
{
  for (auto l = lyrics_.rbegin (); l != lyrics_.rend (); ++l)
    for (auto s = stanza_numbers_.rbegin (); s != stanza_numbers_.rend (); ++s)
      Side_position_interface::add_support (*s, *l);
  lyrics_.clear ();
  stanza_numbers_.clear ();
}

VO_ADD_TRANSLATOR (Stanza_number_align_engraver,
                   /* create */ "",
                   /* doc */ "This engraver ensures that stanza numbers are"
                              " neatly aligned.",
                   /* read */ "",
                   /* write */ "");
