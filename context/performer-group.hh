#ifndef PERFORMER_GROUP_HH
#define PERFORMER_GROUP_HH

#include "performer.hh"
#include "translator-group.hh"

#include "audio-element.hh"

#include <memory>
#include <vector>

// The group of every context on the MIDI side: queues the elements
// announced here and below and shows them to its performers.
class Performer_group : public Translator_group
{
public:
  char const *class_name () const override { return "Performer_group"; }
  virtual void announce_element (Audio_element_info info);
  virtual void acknowledge_audio_elements ();
  void do_announces ();

protected:
  void do_announces (Announce_rounds &count);
  // The event of the first queued element that has one, or null.
  Stream_event const *first_queued_event () const;

  std::vector<Audio_element_info> announce_infos_;
  // Announcements the current pass may take, those it took.
  long pass_budget_ = Announce_rounds::max_announcements_;
  long pass_taken_ = 0;
  // Elements announced with no group above to own them.
  std::vector<std::unique_ptr<Audio_element>> orphans_;
};

// Calls F on every performer of LIST.
void performer_each (SCM list, void (Performer::*f) ());

#endif // PERFORMER_GROUP_HH
