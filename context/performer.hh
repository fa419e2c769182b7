#ifndef PERFORMER_HH
#define PERFORMER_HH

#include "translator.hh"

#include <vector>

class Audio_element;
class Performer_group;

// An announced audio element, its cause and the performer that made it.
class Audio_element_info
{
public:
  Audio_element_info () = default;
  Audio_element_info (Audio_element *e, Stream_event *ev)
    : elem_ (e), event_ (ev)
  {
  }
  // The origin's context and its ancestors, nearest first, stopping
  // before END's context.
  std::vector<Context *> origin_contexts (Translator *end) const;

  Audio_element *elem_ = nullptr;
  Stream_event *event_ = nullptr;
  Translator *origin_translator_ = nullptr;
};

// The translator that makes audio elements.
class Performer : public Translator
{
public:
  explicit Performer (Context *c) : Translator (c) {}
  char const *class_name () const override { return "Performer"; }
  virtual void announce_element (Audio_element_info info);
  virtual void acknowledge_audio_element (Audio_element_info) {}
  virtual void create_audio_elements () {}

  Performer_group *get_group () const;
};

#endif // PERFORMER_HH
