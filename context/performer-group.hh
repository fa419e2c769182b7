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

  // Rounds of one do_announces, or announcements acknowledged in it, past
  // these are dropped with an error.
  static constexpr int max_rounds_ = 1000;
  static constexpr long max_announcements_ = 100000;

protected:
  struct Round_count
  {
    int rounds_ = 0;
    long announcements_ = 0;
    bool reported_ = false;
    bool over () const
    {
      return rounds_ > max_rounds_ || announcements_ > max_announcements_;
    }
  };
  void do_announces (Round_count &count);

  std::vector<Audio_element_info> announce_infos_;
  // Announcements one pass may take, those it took.
  long pass_budget_ = max_announcements_;
  long pass_taken_ = 0;
};

// Calls F on every performer of LIST.
void performer_each (SCM list, void (Performer::*f) ());

#endif // PERFORMER_GROUP_HH
