/*
 * Holds the credits as one fixed table of headed blocks, which callers read in order through a
 * shared reference.
 */
#include "ui/Credits.h"

namespace tavelorn {

const std::vector<CreditsSection>& creditsSections() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. The entries are string literals, which the table points
    // to without owning them. Long notices are broken by hand over neighbouring entries, as with
    // the three that make up the FreeType Project line, so entries must keep their order and a
    // notice must be moved or removed as a whole.
    static const std::vector<CreditsSection> sections = {
        {"Developers", {"The Tavelorn team"}},
        {"Graphics", {"Drawn in code", "by the Tavelorn team"}},
        {"Animations", {"The Tavelorn team"}},
        {"music & sfx", {"Composed and synthesised", "by the Tavelorn team", "Voices: eSpeak NG"}},
        {"Special thanks",
         {
             "Box2D (c) Erin Catto,",
             "MIT licence",
             "SDL2 and SDL2_mixer",
             "(c) Sam Lantinga, zlib licence",
             "FreeType: portions (c)",
             "The FreeType Project",
             "(www.freetype.org),",
             "FreeType licence",
             "libpng (c) the PNG Reference",
             "Library authors, libpng licence",
             "zlib (c) Jean-loup Gailly",
             "and Mark Adler",
             "Ogg and Vorbis (c) Xiph.Org",
             "Foundation, BSD licence",
             "SQLite, public domain",
             "TinyXML-2 (c) Lee Thomason,",
             "zlib licence",
             "JsonCpp (c) Baptiste Lepilleur",
             "and the JsonCpp authors,",
             "MIT licence",
             "RapidJSON (c) THL A29 Limited,",
             "MIT licence",
             "TinyGLTF (c) Syoyo Fujita,",
             "MIT licence",
             "stb_image (c) Sean Barrett,",
             "public domain",
             "Comfortaa font (c)",
             "Johan Aakerlund,",
             "SIL Open Font Licence 1.1",
             "Full notices:",
             "THIRD_PARTY_NOTICES.md",
         }},
        {"", {"Thanks to friends", "and family for support!"}},
    };
    return sections;
}

} // namespace tavelorn
