/*
 * Turns the argument list into options or a single message about what is wrong with it. Parser
 * walks the list once with a shared index: a helper looks each option up in the Options table,
 * takes its value from the same or the next argument, and hands both to apply, which stores them.
 * The first bad option ends the walk. Operands and clashes between options are judged only after
 * the whole list has been read.
 */
#include "CommandLine.h"

#include "ShownName.h"

#include <string_view>

namespace {

enum class OptionId
{
    Directory,
    Output,
    Check,
    Format,
    Help,
    Version
};

struct Option
{
    OptionId id;
    char shortName; // '\0' for a long option only
    std::string_view longName;
    bool takesValue;
};

// The lookups and the "requires an argument" checks read this table; a new entry also needs a case
// in apply.
constexpr Option Options[] = {
    {OptionId::Directory, 'C', "directory", true}, {OptionId::Output, 'o', "output", true},
    {OptionId::Check, '\0', "check", false},       {OptionId::Format, '\0', "format", true},
    {OptionId::Help, '\0', "help", false},         {OptionId::Version, '\0', "version", false},
};

// Entries marked '\0' are skipped, so an argument holding a NUL byte after its dash cannot select
// a long-only option.
const Option* findShort(char name)
{
    for (const Option& option : Options) {
        if (option.shortName != '\0' && option.shortName == name)
            return &option;
    }
    return nullptr;
}

// The exact name, or the one option whose name begins with it.
const Option* findLong(std::string_view name)
{
    const Option* found = nullptr;
    int beginsWith = 0;
    for (const Option& option : Options) {
        if (option.longName == name)
            return &option;
        // "--dir" finds "directory" this way. The empty name, as in "--=x", begins every option
        // and is therefore kept out.
        if (!name.empty() && option.longName.substr(0, name.size()) == name) {
            found = &option;
            ++beginsWith;
        }
    }
    return beginsWith == 1 ? found : nullptr;
}

bool answersAtOnce(ScriptOptions::Action action)
{
    return action == ScriptOptions::Action::ShowHelp ||
           action == ScriptOptions::Action::ShowVersion;
}

class Parser
{
public:
    explicit Parser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    ParsedCommandLine parse()
    {
        std::vector<std::string> operands;
        bool optionsEnded = false;
        while (next_ < arguments_.size()) {
            // The index moves on before the option is handled, so next_ already points at a
            // possible separate value.
            const std::string& argument = arguments_[next_++];
            // A lone "-" is too short to be an option and counts as an operand. The size test also
            // guards the reads of argument[1] below.
            if (optionsEnded || argument.size() < 2 || argument[0] != '-')
                operands.push_back(argument);
            else if (argument == "--")
                optionsEnded = true;
            else if (!(argument[1] == '-' ? longOption(argument) : shortOption(argument)))
                return result_;
            // Like GNU tools, --help and --version answer at once, whatever follows.
            if (answersAtOnce(result_.options.action))
                return result_;
        }
        // Reached only when no option failed, so "extra --bogus" reports the option and not the
        // operand. Of several operands, the first is named.
        if (!operands.empty())
            result_.mistake = "extra operand " + quotedName(operands.front());
        else
            checkCombination();
        return result_;
    }

private:
    bool longOption(std::string_view argument)
    {
        const std::string_view text = argument.substr(2);
        const size_t equals = text.find('=');
        // Without '=', equals is npos and substr yields the whole text.
        const Option* option = findLong(text.substr(0, equals));
        if (option == nullptr)
            return fail("unrecognized option " + quotedName(argument));
        const std::string shownOption = "'--" + std::string(option->longName) + "'";
        if (!option->takesValue) {
            if (equals != std::string_view::npos)
                return fail("option " + shownOption + " doesn't allow an argument");
            return apply(*option, {});
        }
        // "--directory=" passes on an empty value; it does not fall through to the next argument.
        if (equals != std::string_view::npos)
            return apply(*option, std::string(text.substr(equals + 1)));
        if (next_ == arguments_.size())
            return fail("option " + shownOption + " requires an argument");
        // The next argument is the value whatever it looks like: "--output --check" names a file
        // "--check" and starts no check.
        return apply(*option, arguments_[next_++]);
    }

    // Every short option takes a value: the rest of the argument ("-Cdir") or the next one.
    bool shortOption(std::string_view argument)
    {
        const Option* option = findShort(argument[1]);
        if (option == nullptr)
            return fail("invalid option -- " + quotedName(argument.substr(1, 1)));
        // The rest is taken as it stands, so "-C=dir" gives "=dir".
        if (argument.size() > 2)
            return apply(*option, std::string(argument.substr(2)));
        if (next_ == arguments_.size())
            return fail("option requires an argument -- " + quotedName(argument.substr(1, 1)));
        return apply(*option, arguments_[next_++]);
    }

    bool apply(const Option& option, std::string value)
    {
        ScriptOptions& options = result_.options;
        // A repeated option overwrites the earlier value, so the last one counts.
        switch (option.id) {
        case OptionId::Directory:
            options.directory = std::move(value);
            break;
        case OptionId::Output:
            // Made absolute later, an empty name would stand for a folder.
            if (value.empty())
                return fail("empty file name for -o/--output");
            options.output = std::move(value);
            break;
        case OptionId::Check:
            options.action = ScriptOptions::Action::Check;
            break;
        case OptionId::Format:
            return applyFormat(value);
        case OptionId::Help:
            options.action = ScriptOptions::Action::ShowHelp;
            break;
        case OptionId::Version:
            options.action = ScriptOptions::Action::ShowVersion;
            break;
        }
        return true;
    }

    bool applyFormat(const std::string& value)
    {
        if (value == "text")
            result_.options.format = ScriptOptions::Format::Text;
        else if (value == "json")
            result_.options.format = ScriptOptions::Format::Json;
        else
            return fail("invalid argument " + quotedName(value) +
                        " for '--format' (valid: 'text', 'json')");
        return true;
    }

    // A check writes nothing, and only a check has a format.
    void checkCombination()
    {
        // Runs after the walk so that order does not matter: "--format json --check" is as good as
        // the reverse. The results of fail are not needed here, because parse returns result_
        // either way.
        const ScriptOptions& options = result_.options;
        const bool checking = options.action == ScriptOptions::Action::Check;
        if (checking && options.output)
            fail("option '--output' does not go with '--check', which writes no file");
        else if (!checking && options.format)
            fail("option '--format' goes only with '--check'");
    }

    // Returns false so that a helper can record the mistake and stop the walk in one statement.
    bool fail(std::string mistake)
    {
        result_.mistake = std::move(mistake);
        return false;
    }

    // Only a reference is held, so the vector must outlive the parser; parseCommandLine uses it
    // within a single expression.
    const std::vector<std::string>& arguments_;
    size_t next_ = 0;
    ParsedCommandLine result_;
};

} // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments)
{
    return Parser(arguments).parse();
}
