/*
 * Sorts the audio items it hears of onto tracks and MIDI channels, both picked according to
 * midiChannelMapping. acknowledge_audio_element () drives the work: it finds the voice, picks the
 * channel, applies a changed instrument, then fetches the track, which is made on first need. A
 * new track gets its name, instrument and control changes at once. Numbering for the "instrument"
 * and "staff" mappings is shared between performers through static members, while other mappings
 * number within one performer. finalize () closes the tracks and drops the shared numbering with
 * the last performer.
 */
#include "staff-performer.hh"

#include "audio-item.hh"
#include "audio-staff.hh"
#include "context.hh"
#include "diagnostics.hh"
#include "international.hh"
#include "midi-control-change-announcer.hh"
#include "midi-item.hh"
#include "string-convert.hh"
#include "performer.hh"
#include "vora-guile.hh"
#include "vora-imports.hh"
#include "warn.hh"

#include <map>
#include <string>

namespace
{
// A context's id as the user gave it: intermediate contexts made on the
// way to a new bottom context carry the marker id "\\new", which names
// nothing.
std::string
user_id (Context const *c)
{
  std::string const &id = c->id_string ();
  return id == "\\new" ? std::string () : id;
}
} // namespace

namespace Vora
{
// Instrument symbol -> #t for a percussion instrument.
Scm_variable percussion_p (module, "percussion?");
} // namespace Vora

// Gathers the audio items of a staff into audio staffs (MIDI tracks),
// gives them their channels and turns the instrument settings into
// program changes, names and track flags.
class Staff_performer : public Performer
{
  VO_TRANSLATOR_DECLARATIONS (Staff_performer);

public:
  void initialize () override;
  void finalize () override;
  void acknowledge_audio_element (Audio_element_info info) override;
  void process_music () {}
  void stop_translation_timestep ();

  static void reset_channels ();

private:
  // Lets the announcer read its settings from the performer, and puts the control changes it makes
  // on the new track with that track's channel.
  class Midi_control_initializer : public Midi_control_change_announcer
  {
  public:
    Midi_control_initializer (Staff_performer *performer, Audio_staff *staff,
                              int channel)
      : Midi_control_change_announcer (nullptr), performer_ (performer),
        staff_ (staff), channel_ (channel)
    {
    }

  protected:
    SCM get_property_value (char const *property_name) override
    {
      return performer_->internal_get_property (
        scm_from_utf8_symbol (property_name));
    }
    void do_announce (Audio_control_change *item) override
    {
      item->channel = channel_;
      staff_->add_audio_item (item);
      performer_->announce_element (Audio_element_info (item, nullptr));
    }

  private:
    Staff_performer *performer_;
    Audio_staff *staff_;
    int channel_;
  };

  std::string new_instrument_string ();
  int get_channel (std::string const &key);
  Audio_staff *get_audio_staff (std::string const &voice);
  Audio_staff *new_audio_staff (std::string const &voice);
  void set_instrument (int channel, std::string const &voice);
  void set_instrument_name (std::string const &voice);
  bool mapping_is (char const *name) const
  {
    return scm_is_eq (mapping_, scm_from_utf8_symbol (name));
  }

  // The last midiInstrument seen; a change is noticed by comparing with it.
  std::string instrument_string_;
  // Negative until the first channel is chosen.
  int channel_ = -1;
  // These three point at items made in the current step and are cleared at its end; nothing here
  // deletes the items.
  Audio_instrument *instrument_ = nullptr;
  Audio_text *instrument_name_ = nullptr;
  Audio_text *name_ = nullptr;
  std::map<std::string, Audio_staff *> staff_map_;
  std::map<std::string, int> channel_map_;
  // midiChannelMapping as read by the acknowledgement in progress (a
  // symbol, or anything else: not kept beyond that call).
  SCM mapping_ = SCM_EOL;

  // Shared, so that the same instrument name in two staffs leads to one channel under the
  // "instrument" mapping.
  static std::map<std::string, int> static_channel_map_;
  // The next number for the "staff" mapping; it also moves on when another mapping skips channel
  // 9.
  static int channel_count_;
  // Performers between initialize () and finalize (); at zero the shared numbering is dropped.
  static int staff_performer_count_;
};

std::map<std::string, int> Staff_performer::static_channel_map_;
int Staff_performer::channel_count_ = 0;
int Staff_performer::staff_performer_count_ = 0;

void
Staff_performer::reset_channels ()
{
  static_channel_map_.clear ();
  channel_count_ = 0;
  staff_performer_count_ = 0;
}

void
reset_staff_performer_channels ()
{
  Staff_performer::reset_channels ();
}

Staff_performer::Staff_performer (Context *c) : Performer (c) {}

void
Staff_performer::boot ()
{
}

void
Staff_performer::initialize ()
{
  staff_performer_count_++;
}

void
Staff_performer::acknowledge_audio_element (Audio_element_info info)
{
  std::string voice;
  std::vector<Context *> const contexts = info.origin_contexts (this);
  // Items from a context that is not a Voice use the empty id as their key.
  if (!contexts.empty () && contexts[0]->is_alias (vo_symbol2scm ("Voice")))
    voice = user_id (contexts[0]);

  mapping_ = get_property (this, "midiChannelMapping");
  std::string const new_instrument = new_instrument_string ();

  // With the "instrument" mapping the channel comes from the instrument name further down. The
  // empty key serves only while no channel is set and no new name has arrived.
  if (!mapping_is ("instrument"))
    channel_ = get_channel (voice);
  else if (channel_ < 0 && new_instrument.empty ())
    channel_ = get_channel ("");

  if (!new_instrument.empty ())
    {
      // For "voice" the channel found above stands, so a change of instrument does not move the
      // voice. For "staff" get_channel () just returns the channel already held.
      if (!mapping_is ("voice"))
        channel_ = get_channel (new_instrument);
      set_instrument (channel_, voice);
      set_instrument_name (voice);
    }

  Audio_staff *staff = get_audio_staff (voice);
  if (Audio_item *item = dynamic_cast<Audio_item *> (info.elem_))
    {
      item->channel = channel_;
      staff->add_audio_item (item);
    }
  mapping_ = SCM_EOL;
}

// An empty result means no change: the property is not a string or equals the stored name. Because
// the name is stored here, a second call returns empty, so call this once per acknowledgement.
std::string
Staff_performer::new_instrument_string ()
{
  SCM const s = get_property (this, "midiInstrument");
  if (!scm_is_string (s))
    return "";
  std::string const name = vo_scm2string (s);
  if (name == instrument_string_)
    return "";
  instrument_string_ = name;
  return name;
}

// Returns the channel stored for KEY or numbers a new one, from channel_count_ for "staff" and
// otherwise from the size of the table. With nine keys in the table n is 9, so "percussion" is
// entered for 9 and KEY takes 10.
int
Staff_performer::get_channel (std::string const &key)
{
  bool const by_instrument = mapping_is ("instrument");
  bool const by_staff = mapping_is ("staff");
  std::map<std::string, int> &table
    = by_instrument ? static_channel_map_ : channel_map_;
  if (by_staff && channel_ >= 0)
    return channel_;
  auto const found = table.find (key);
  if (found != table.end ())
    return found->second;
  int n;
  if (by_staff)
    n = channel_count_++;
  else
    n = int (table.size ());
  // Channel 9 is the percussion channel.
  if (n % 16 == 9)
    {
      table["percussion"] = n;
      n++;
      channel_count_++;
    }
  // Number 16 becomes channel 0 and 17 becomes 1, so from here on channels are shared with earlier
  // keys.
  if (n > 15)
    {
      // Said at the music that made the staff, when it is known.
      Origin_diagnostics const where (context ()->creation_origin ());
      where.warning (_ ("MIDI channel wrapped around"));
      where.warning (_ ("remapping modulo 16"));
      n = n % 16;
    }
  table[key] = n;
  return n;
}

// Outside the "instrument" mapping the first track in the map serves everything. Within it each
// voice gets its own, except that a voice joins a sole track made under the empty id: after "",
// voice "a" shares that track and "b" gets a new one.
Audio_staff *
Staff_performer::get_audio_staff (std::string const &voice)
{
  if (!mapping_is ("instrument") && !staff_map_.empty ())
    return staff_map_.begin ()->second;
  auto const found = staff_map_.find (voice);
  if (found != staff_map_.end ())
    return found->second;
  if (staff_map_.size () == 1 && staff_map_.begin ()->first.empty ())
    {
      Audio_staff *staff = staff_map_.begin ()->second;
      staff_map_[voice] = staff;
      return staff;
    }
  return new_audio_staff (voice);
}

Audio_staff *
Staff_performer::new_audio_staff (std::string const &voice)
{
  Audio_staff *staff = new Audio_staff;
  staff->merge_unisons
    = scm_is_eq (get_property (this, "midiMergeUnisons"), SCM_BOOL_T);
  std::string const text = user_id (context ()) + ":" + voice;
  // Only the colon is left when both ids are empty, and then the track stays unnamed.
  if (text != ":")
    {
      name_ = new Audio_text (Audio_text::TRACK_NAME, text);
      staff->add_audio_item (name_);
      announce_element (Audio_element_info (name_, nullptr));
    }
  announce_element (Audio_element_info (staff, nullptr));
  // Must come before set_instrument (), which looks the track up again: without this entry it
  // would make another track, and so on without end.
  staff_map_[voice] = staff;
  if (!instrument_string_.empty ())
    set_instrument (channel_, voice);
  Midi_control_initializer initializer (this, staff, channel_);
  initializer.announce_control_changes ();
  return staff;
}

void
Staff_performer::set_instrument (int channel, std::string const &voice)
{
  instrument_ = new Audio_instrument (instrument_string_);
  instrument_->channel = channel;
  if (Midi_instrument::program (instrument_string_, false) < 0)
    {
      Origin_diagnostics (
        context ()->setting_origin (vo_symbol2scm ("midiInstrument")))
        .warning (_f ("no such MIDI instrument: `%s'",
                      String_convert::to_lower (instrument_string_).c_str ()));
      instrument_->reported = true;
    }
  announce_element (Audio_element_info (instrument_, nullptr));
  Audio_staff *staff = get_audio_staff (voice);
  // Read again: creating the staff may have replaced it.
  staff->add_audio_item (instrument_);
  SCM const sym = scm_from_utf8_symboln (instrument_string_.data (),
                                         instrument_string_.size ());
  // Only #t itself sets the flag; an unbound percussion? counts as no.
  SCM const answer = Vora::percussion_p.is_bound ()
                       ? vo_protected_call (Vora::percussion_p,
                                            scm_list_1 (sym), "", SCM_BOOL_F)
                       : SCM_BOOL_F;
  staff->percussion = scm_is_eq (answer, SCM_BOOL_T);
}

void
Staff_performer::set_instrument_name (std::string const &voice)
{
  instrument_name_
    = new Audio_text (Audio_text::INSTRUMENT_NAME, instrument_string_);
  announce_element (Audio_element_info (instrument_name_, nullptr));
  get_audio_staff (voice)->add_audio_item (instrument_name_);
}

void
Staff_performer::stop_translation_timestep ()
{
  instrument_ = nullptr;
  instrument_name_ = nullptr;
  name_ = nullptr;
}

void
Staff_performer::finalize ()
{
  Moment const now = now_mom ();
  for (auto const &entry : staff_map_)
    entry.second->end_moment = now;
  staff_map_.clear ();
  channel_map_.clear ();
  // reset_channels () may have zeroed the count while this performer was alive, so it must not
  // drop below zero.
  if (staff_performer_count_ != 0)
    staff_performer_count_--;
  if (staff_performer_count_ == 0)
    {
      static_channel_map_.clear ();
      channel_count_ = 0;
    }
}

VO_ADD_TRANSLATOR (Staff_performer,
                   /* grobs */ "",
                   /* desc */ "",
                   /* read */ "",
                   /* write */ "");
