#include "context.hh"
#include "engraver.hh"
#include "spanner.hh"

// A line from the last note on one staff to the next note on another,
// when the voice changes staff with followVoice set.
class Note_head_line_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Note_head_line_engraver);

public:
  void acknowledge_rhythmic_head (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  Spanner *line_ = nullptr;
  // Compared by identity only: a staff context outlives its heads.
  Context *last_staff_ = nullptr;
  bool follow_ = false;
  Grob *head_ = nullptr;
  Grob *last_head_ = nullptr;
};

Note_head_line_engraver::Note_head_line_engraver (Context *c) : Engraver (c)
{
}

void
Note_head_line_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Note_head_line_engraver, rhythmic_head);
}

void
Note_head_line_engraver::acknowledge_rhythmic_head (Grob_info info)
{
  head_ = info.grob ();
  Context *staff
    = context ()->find_context (UP, vo_symbol2scm ("Staff"), "");
  if (staff && staff != last_staff_ && last_head_
      && scm_is_eq (get_property (context (), "followVoice"), SCM_BOOL_T))
    follow_ = true;
  last_staff_ = staff;
}

void
Note_head_line_engraver::process_acknowledged ()
{
  if (line_ || !follow_ || !last_head_ || !head_)
    return;
  line_ = make_spanner ("VoiceFollower", head_->self_cell ());
  line_->set_bound (LEFT, last_head_);
  line_->set_bound (RIGHT, head_);
  follow_ = false;
}

void
Note_head_line_engraver::stop_translation_timestep ()
{
  line_ = nullptr;
  if (head_)
    last_head_ = head_;
  head_ = nullptr;
}

VO_ADD_TRANSLATOR (Note_head_line_engraver,
                   /* create */ "VoiceFollower ",
                   /* doc */
                   "Engrave a line between two note heads in a staff switch"
                   " if @code{followVoice} is set.",
                   /* read */ "followVoice ",
                   /* write */ "");
