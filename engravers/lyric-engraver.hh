#ifndef LYRIC_ENGRAVER_HH
#define LYRIC_ENGRAVER_HH

class Context;
class Grob;

// The voice that the lyrics context LYRICS follows, or null.
Context *get_voice_to_lyrics (Context *lyrics);
// The note head of VOICE whose note starts at the voice's moment, or null.
Grob *get_current_note_head (Context *voice);

#endif // LYRIC_ENGRAVER_HH
