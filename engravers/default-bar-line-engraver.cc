#include "context.hh"
#include "engraver.hh"
#include "moment.hh"

// Puts the automatic bar type into whichBar at the start of a measure.
class Default_bar_line_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Default_bar_line_engraver);

public:
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();

private:
  // Before the first step: the score's start is no new measure.
  Moment last_moment_ {Rational (-1)};
  // Whether this step had its start: the score's first step comes before
  // the engraver exists.
  bool started_ = false;
};

Default_bar_line_engraver::Default_bar_line_engraver (Context *c) : Engraver (c)
{
}

void
Default_bar_line_engraver::boot ()
{
}

void
Default_bar_line_engraver::start_translation_timestep ()
{
  SCM automatic = get_property (this, "automaticBars");
  Moment const now = now_mom ();
  SCM which = get_property (this, "whichBar");
  if (!scm_is_string (which))
    which = SCM_EOL;
  Moment const mp = measure_position (context ());
  bool const starts_measure
    = last_moment_.main_part_ != now.main_part_ && !mp.main_part_.sign ()
      && scm_is_eq (get_property (this, "timing"), SCM_BOOL_T);
  if (scm_is_eq (automatic, SCM_BOOL_T) && !scm_is_string (which))
    {
      SCM always = get_property (this, "barAlways");
      if ((starts_measure && last_moment_.main_part_ >= Rational (0))
          || scm_is_eq (always, SCM_BOOL_T))
        which = get_property (this, "defaultBarType");
    }
  set_property (context (), "whichBar", which);
  started_ = true;
}

void
Default_bar_line_engraver::process_music ()
{
  if (!started_)
    start_translation_timestep ();
}

void
Default_bar_line_engraver::stop_translation_timestep ()
{
  set_property (context (), "whichBar", SCM_EOL);
  last_moment_ = now_mom ();
  started_ = false;
}

VO_ADD_TRANSLATOR (Default_bar_line_engraver,
                   /* create */ "",
                   /* desc */
                   "This engraver determines what kind of automatic bar lines"
                   " should be produced, and sets @code{whichBar}"
                   " accordingly.  It should be at the same level as"
                   " @ref{Timing_translator}.",
                   /* read */
                   "automaticBars barAlways defaultBarType measureLength"
                   " whichBar measurePosition timing ",
                   /* write */ "");
