#ifndef AUDIO_ELEMENT_HH
#define AUDIO_ELEMENT_HH

// Base of everything the performers make for the MIDI side.  Audio
// objects hold no Scheme values; the performance owns them all.
class Audio_element
{
public:
  Audio_element () = default;
  Audio_element (Audio_element const &) = delete;
  Audio_element &operator= (Audio_element const &) = delete;
  virtual ~Audio_element () = default;

  virtual char const *class_name () const { return "Audio_element"; }
  virtual char const *name () const { return class_name (); }
};

#endif // AUDIO_ELEMENT_HH
