/*
 * Builds the whole text of the examples window on each call, from a list of paragraphs joined by
 * empty lines. Line ends inside a paragraph and between paragraphs come from the same constant, so
 * the text uses CR LF throughout.
 */
#include "ui/presenters/KeycodeExamples.h"

#include <array>
#include <string_view>

namespace zelvaret {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

std::string keycodeExamplesText() {
    // Two line ends in a row: the first closes the current line, the second makes the empty one.
    // Some paragraphs use it inside their own text too.
    const std::string emptyLine = std::string(kLineEnd) + std::string(kLineEnd);
    // The elements are strings rather than views because some paragraphs are put together at run
    // time. The size must equal the number of paragraphs: a spare element would be an empty
    // string, and the loop below would then leave a separator at the end of the text.
    const std::array<std::string, 11> paragraphs{
        "To specify any ASCII character, use the ASCII code surrounded by Braces { }.  Ex : To "
        "specify 5 on the keypad with numlock OFF, you could use {12}.",
        "EXAMPLE :  Accessing a \"File, save\" menu item is usually \"ALT\", then \"F\", then "
        "\"S\", which would be &FS.  Some programs use a Function Key like F2 to save files.  "
        "This would be {F2}",
        "DELAYS" + std::string(kLineEnd) +
            "The program you're sending to may not be able to interpret more than a few "
            "characters in a row, or you may want to give it time to finish something before "
            "sending more keystrokes.  To insert a one second delay between commands, use a "
            "comma (,).  To delay ten seconds, use a semicolon (;).  Zelvaret see's these as "
            "\"End of Command\" characters, so if you use them you must also put one (either) at "
            "the end of your keystroke sequence, or Zelvaret will ignore all the keys at the end "
            "of the sequence.  NOTE : You cannot use comma's or semicolons in any other way.",
        "Here are a few examples you can paste into your events' key sequences.",
        "In most programs, to open a file called \"myfile.dat\" you can use : &FO,myfile.dat~~,",
        "This assumes \"myfile.dat\" is in the default directory.  You can add a path to the "
        "file like this : &FO,c:\\files\\myfile.dat~~,",
        "To make Compuserve's \"WinCim\" program do your mail, you can use :  &,M,R,~,",
        "America Online's software doesn't have a shortcut key for flashsessions.  To reach the "
        "menu item, use the {DOWN} code to activate the down arrow seven times :  "
        "&,M,{Down 7},~,~,",
        "Miscellaneous Examples : " + emptyLine +
            " Cut : (^X) - or (&ET)    Copy : (^C) - or (&EC)" + emptyLine +
            " Paste : (^V) - or (&EP)     Print :  (&FP,~,)",
        "See the Zelvaret.txt file for more information and examples.",
        "PLEASE . . .  SEND US YOUR OWN KEYSTROKE EXAMPLES (or any tricks / tips you come up "
        "with) SO WE CAN INCLUDE THEM INTO THESE NOTES FOR OTHER USERS.",
    };
    std::string text;
    for (const std::string& paragraph : paragraphs) {
        // The separator goes before a paragraph, not after it, so 11 paragraphs get 10 separators
        // and the text ends without one. The test for the first paragraph relies on that paragraph
        // not being empty.
        if (!text.empty()) text += emptyLine;
        text += paragraph;
    }
    return text;
}

}  // namespace zelvaret
