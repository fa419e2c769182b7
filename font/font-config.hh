#ifndef FONT_CONFIG_HH
#define FONT_CONFIG_HH

#include <fontconfig/fontconfig.h>

#include <string>

// The configuration made at start-up, also fontconfig's current one.
extern FcConfig *font_config_global;

void init_fontconfig ();

// Listing texts; a null configuration is the current one.
std::string display_strlist (char const *label, FcStrList *list);
std::string display_fontset (FcFontSet *fs);
std::string display_list (FcConfig *fcc);
std::string display_config (FcConfig *fcc);

#endif // FONT_CONFIG_HH
