/*
 * Listens for property settings and announces the matching MIDI control changes at once, keeping
 * nothing from one event to the next. Each event gets a short-lived announcer that runs through
 * the shared property table and answers only for the property the event names. The listener hangs
 * on the dispatcher from connect_to_context until disconnect_from_context, so those two must stay
 * in step.
 */
#include "audio-item.hh"
#include "context.hh"
#include "dispatcher.hh"
#include "listener.hh"
#include "midi-control-change-announcer.hh"
#include "performer.hh"
#include "stream-event.hh"

#include <string>

// Hears every property setting of its context and below and sends the
// MIDI control properties among them as control changes.
class Midi_control_change_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Midi_control_change_performer);

public:
  void connect_to_context (Context *c) override;
  void disconnect_from_context (Context *c) override;

private:
  void announce_control_change (SCM sev);

  class Control_change_announcer : public Midi_control_change_announcer
  {
  public:
    Control_change_announcer (Midi_control_change_performer *p,
                              Stream_event *ev, std::string symbol)
      : Midi_control_change_announcer (ev->origin ()), performer_ (p),
        event_ (ev), symbol_ (std::move (symbol))
    {
    }

  protected:
    // The base class asks for every row of the table, but an event sets one property. The empty
    // list is not a number, so the other rows are skipped without a warning.
    SCM get_property_value (char const *property_name) override
    {
      return symbol_ == property_name ? get_property (event_, "value")
                                      : SCM_EOL;
    }
    void do_announce (Audio_control_change *item) override
    {
      performer_->announce_element (Audio_element_info (item, nullptr));
    }

  private:
    Midi_control_change_performer *performer_;
    // A bare pointer is enough, because the announcer is a local of announce_control_change and
    // does not outlive the event passed in there.
    Stream_event *event_;
    std::string symbol_;
  };
};

Midi_control_change_performer::Midi_control_change_performer (Context *c)
  : Performer (c)
{
}

// Registers nothing, because the listener goes on the dispatcher for this context and those below
// it, which connect_to_context takes care of.
void
Midi_control_change_performer::boot ()
{
}

void
Midi_control_change_performer::connect_to_context (Context *c)
{
  Performer::connect_to_context (c);
  c->events_below ()->add_listener (
    method_listener<Midi_control_change_performer,
                    &Midi_control_change_performer::announce_control_change> (
      this),
    vo_symbol2scm ("SetProperty"));
}

void
Midi_control_change_performer::disconnect_from_context (Context *c)
{
  // Names the same object, method and event as connect_to_context, so that the listener taken off
  // is the one put on. It goes before the base class disconnects, the reverse of the order used
  // for connecting.
  c->events_below ()->remove_listener (
    method_listener<Midi_control_change_performer,
                    &Midi_control_change_performer::announce_control_change> (
      this),
    vo_symbol2scm ("SetProperty"));
  Performer::disconnect_from_context (c);
}

void
Midi_control_change_performer::announce_control_change (SCM sev)
{
  Stream_event *ev = unsmob<Stream_event> (sev);
  if (!ev)
    return;
  // vo_symbol2string needs a symbol, so an event without one is dropped here.
  SCM const sym = get_property (ev, "symbol");
  if (!scm_is_symbol (sym))
    return;
  Control_change_announcer a (this, ev, vo_symbol2string (sym));
  a.announce_control_changes ();
  // Keeps the event reachable for the collector while the announcer works with the bare pointer
  // taken from it.
  scm_remember_upto_here_1 (sev);
}

VO_ADD_TRANSLATOR (Midi_control_change_performer,
                   /* grobs */ "",
                   /* desc */
                   "This performer listens to SetProperty events on context "
                   "properties for generating MIDI control changes and "
                   "prepares them for MIDI output.",
                   /* read */
                   "midiBalance midiPanPosition midiExpression "
                   "midiReverbLevel midiChorusLevel ",
                   /* write */ "");
