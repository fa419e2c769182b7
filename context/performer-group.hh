#ifndef PERFORMER_GROUP_HH
#define PERFORMER_GROUP_HH

#include "performer.hh"
#include "translator-group.hh"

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

  // Rounds of one do_announces past this are dropped with an error.
  static constexpr int max_rounds_ = 1000;

protected:
  void do_announces (int &rounds);

  std::vector<Audio_element_info> announce_infos_;
};

// Calls F on every performer of LIST.
void performer_each (SCM list, void (Performer::*f) ());

#endif // PERFORMER_GROUP_HH
