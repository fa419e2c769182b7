/*
 * Collects pedal events during a time step and announces them as audio items when process_music ()
 * runs. The listeners only record: listen_pedal () files each event under its pedal, as a press or
 * a release. Of the recorded state only pressed_event lives past the step, so that a later release
 * can tell whether there is a press to end.
 */
#include "audio-item.hh"
#include "context.hh"
#include "international.hh"
#include "performer.hh"
#include "stream-event.hh"

// Turns sostenuto, sustain and una corda pedalling into pedal presses and
// releases.
class Piano_pedal_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Piano_pedal_performer);

public:
  void initialize () override;
  void start_translation_timestep ();
  void process_music ();
  void listen_sostenuto (Stream_event *ev) { listen_pedal (0, ev); }
  void listen_sustain (Stream_event *ev) { listen_pedal (1, ev); }
  void listen_una_corda (Stream_event *ev) { listen_pedal (2, ev); }

private:
  struct Pedal_state
  {
    // The last press not yet released; null while the pedal is up.
    Stream_event *pressed_event = nullptr;
    Stream_event *step_press_event = nullptr;
    Stream_event *step_release_event = nullptr;
  };
  void listen_pedal (int i, Stream_event *ev);

  Pedal_state pedals_[3];
};

namespace
{
// Indexed like pedals_, so the order must match the numbers 0, 1 and 2 passed by the listeners.
char const *const pedal_names[3] = {"Sostenuto", "Sustain", "UnaCorda"};
}

Piano_pedal_performer::Piano_pedal_performer (Context *c) : Performer (c) {}

void
Piano_pedal_performer::boot ()
{
  VO_ADD_LISTENER (Piano_pedal_performer, sostenuto);
  VO_ADD_LISTENER (Piano_pedal_performer, sustain);
  VO_ADD_LISTENER (Piano_pedal_performer, una_corda);
}

void
Piano_pedal_performer::initialize ()
{
  for (Pedal_state &p : pedals_)
    p = Pedal_state ();
}

void
Piano_pedal_performer::listen_pedal (int i, Stream_event *ev)
{
  SCM const sd = get_property (ev, "span-direction");
  bool const release = scm_is_exact_integer (sd)
                       && scm_is_signed_integer (sd, -1, 1)
                       && scm_to_int (sd) > 0;
  // Anything but the integer 1, a missing direction included, counts as a press. A second event of
  // the same kind in one step replaces the first.
  if (release)
    pedals_[i].step_release_event = ev;
  else
    pedals_[i].step_press_event = ev;
}

void
Piano_pedal_performer::start_translation_timestep ()
{
  for (Pedal_state &p : pedals_)
    p.step_press_event = p.step_release_event = nullptr;
}

void
Piano_pedal_performer::process_music ()
{
  for (int i = 0; i < 3; i++)
    {
      Pedal_state &p = pedals_[i];
      // Releases go first, so that a pedal changed within one step is lifted (1) and then pressed
      // again (-1). The other order would leave pressed_event null after the press.
      if (Stream_event *ev = p.step_release_event)
        {
          if (p.pressed_event)
            announce_element (Audio_element_info (
              new Audio_piano_pedal (pedal_names[i], 1), ev));
          else
            ev->warning (
              _f ("cannot find start of piano pedal: `%s'", pedal_names[i]));
          p.pressed_event = nullptr;
        }
      if (Stream_event *ev = p.step_press_event)
        {
          p.pressed_event = ev;
          announce_element (Audio_element_info (
            new Audio_piano_pedal (pedal_names[i], -1), ev));
        }
      // Cleared here as well, so that another call in the same step announces nothing twice.
      p.step_press_event = p.step_release_event = nullptr;
    }
}

VO_ADD_TRANSLATOR (Piano_pedal_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
