/*
 * Reads the repeatCommands of the current step, reduces them to four flags and picks one bar type
 * to write into whichBar. The list is emptied at the start of each step, so a command acts only in
 * the step in which it is set. process_music does nothing until the first step has ended.
 */
#include "context.hh"
#include "engraver.hh"

#include <string>

// Turns the repeat commands of a step into a bar type in whichBar.
class Repeat_acknowledge_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Repeat_acknowledge_engraver);

public:
  void initialize () override;
  void start_translation_timestep ();
  void process_music ();
  void stop_translation_timestep ();

private:
  // The commands of the step the engraver starts in are not ours.
  bool first_time_step_ = true;
};

Repeat_acknowledge_engraver::Repeat_acknowledge_engraver (Context *c)
  : Engraver (c)
{
}

// There is nothing to register: the engraver works from context properties alone.
void
Repeat_acknowledge_engraver::boot ()
{
}

void
Repeat_acknowledge_engraver::initialize ()
{
  set_property (context (), "repeatCommands", SCM_EOL);
}

void
Repeat_acknowledge_engraver::start_translation_timestep ()
{
  SCM const sym = vo_symbol2scm ("repeatCommands");
  Context *tr = context ();
  // The commands may be set in an enclosing context, so the list is emptied in the nearest one
  // that defines it. Emptying only our own would hide the outer list, not clear it.
  for (Context *c = context (); c; c = c->get_parent_context ())
    {
      SCM value;
      if (c->here_defined (sym, &value))
        {
          tr = c;
          break;
        }
    }
  // If no context defines the property, this is our own context.
  set_property (tr, "repeatCommands", SCM_EOL);
}

namespace
{
// The text of S when it is a string, else FALLBACK.
std::string
bar_type (SCM s, char const *fallback)
{
  // An unset or non-string property falls back, so the result does not depend on the bar type
  // properties being set.
  return scm_is_string (s) ? vo_scm2string (s) : std::string (fallback);
}
} // namespace

void
Repeat_acknowledge_engraver::process_music ()
{
  if (first_time_step_)
    return;

  // Flags make the order and the number of the commands irrelevant: end-repeat before start-repeat
  // gives the same bar as the reverse.
  bool start = false, end = false, segno = false, volta = false;
  SCM const volta_sym = vo_symbol2scm ("volta");
  for (SCM cs = get_property (this, "repeatCommands"); scm_is_pair (cs);
       cs = scm_cdr (cs))
    {
      SCM const c = scm_car (cs);
      // A volta command is a pair with the symbol in front, while the others are bare symbols.
      // Unknown commands are ignored.
      if (scm_is_pair (c) && scm_is_eq (scm_car (c), volta_sym))
        volta = true;
      else if (scm_is_eq (c, vo_symbol2scm ("start-repeat")))
        start = true;
      else if (scm_is_eq (c, vo_symbol2scm ("end-repeat")))
        end = true;
      else if (scm_is_eq (c, vo_symbol2scm ("segno-display")))
        segno = true;
    }

  std::string s;
  // The combined cases are tested before the single ones. With start and end both set, the default
  // is ":..:", or ":|.S.|:" when there is a segno too.
  if (segno)
    {
      if (start && end)
        s = bar_type (get_property (this, "doubleRepeatSegnoType"), ":|.S.|:");
      else if (start)
        s = bar_type (get_property (this, "startRepeatSegnoType"), "S.|:");
      else if (end)
        s = bar_type (get_property (this, "endRepeatSegnoType"), ":|.S");
      else
        s = bar_type (get_property (this, "segnoType"), "S");
    }
  else if (start && end)
    s = bar_type (get_property (this, "doubleRepeatType"), ":..:");
  else if (start)
    s = bar_type (get_property (this, "startRepeatType"), ".|:");
  else if (end)
    s = bar_type (get_property (this, "endRepeatType"), ":|.");

  SCM const wb = get_property (this, "whichBar");
  SCM const db = get_property (this, "defaultBarType");
  // A string that differs from defaultBarType was chosen explicitly and wins over the repeat
  // signs. The default bar itself may be replaced.
  if (scm_is_string (wb) && !scm_is_true (scm_equal_p (wb, db)))
    return;

  if (!s.empty ())
    set_property (context (), "whichBar", vo_string2scm (s));
  else if (volta && !scm_is_string (wb))
    set_property (context (), "whichBar", vo_string2scm (""));
}

void
Repeat_acknowledge_engraver::stop_translation_timestep ()
{
  first_time_step_ = false;
}

VO_ADD_TRANSLATOR (Repeat_acknowledge_engraver,
                   /* create */ "",
                   /* desc */
                   "Acknowledge repeated music, and convert the contents of"
                   " @code{repeatCommands} into an appropriate setting for"
                   " @code{whichBar}.",
                   /* read */
                   "doubleRepeatType startRepeatType endRepeatType"
                   " doubleRepeatSegnoType startRepeatSegnoType"
                   " endRepeatSegnoType segnoType repeatCommands whichBar ",
                   /* write */ "");
