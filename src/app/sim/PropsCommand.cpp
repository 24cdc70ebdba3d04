/*
 * Runs one get, set or list command on the property store and turns the outcome into an exit
 * status. The arguments are sorted into options and words and checked in full before the store is
 * touched, so a mistyped command changes nothing. Then the settings are applied, the pass phrase
 * is confirmed, and the verb is carried out.
 */
#include "app/sim/PropsCommand.h"

#include <nlohmann/json.hpp>

#include "platform/system.h"
#include "store/PropertyDao.h"

namespace gorge::sim {

namespace {
const char* const kUsage = "usage: gorgeleap-sim props get KEY | set KEY VALUE | list  [--data-dir DIR] [--config FILE]\n";

int usage(std::ostream& err, const std::string& problem) {
    err << "gorgeleap-sim props: " << problem << "\n" << kUsage;
    return 2;
}
}  // namespace

int runPropsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> words;
    std::string dataDir, configFile;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir" || args[i] == "--config") {
            if (i + 1 >= args.size()) return usage(err, args[i] + " needs a value");
            // Options may stand before, between or after the words, and the last one given wins.
            // The value is taken as it is, even if it begins with dashes.
            std::string& target = args[i] == "--data-dir" ? dataDir : configFile;
            target = args[++i];
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty()) return usage(err, "get, set or list?");
    const std::string& verb = words[0];
    // The count includes the verb itself, so "set KEY VALUE" is 3; 0 marks an unknown verb.
    size_t expected = verb == "get" ? 2 : verb == "set" ? 3 : verb == "list" ? 1 : 0;
    if (expected == 0) return usage(err, "unknown command '" + verb + "'");
    if (words.size() != expected) return usage(err, "wrong number of arguments for '" + verb + "'");
    if (expected > 1 && !PropertyDao::isValidKey(words[1])) return usage(err, "'" + words[1] + "' cannot be a property name");

    if (!configFile.empty()) System::setDeploymentFile(configFile);
    if (!dataDir.empty()) System::setDataDir(dataDir);
    PropertyDao& dao = PropertyDao::getInstance();
    if (!dao.hasPassPhrase()) {
        err << "gorgeleap-sim props: the deployment settings hold no property pass phrase\n";
        return 2;
    }

    if (verb == "get") {
        PropertyRead r = dao.read(words[1]);
        // Nothing is printed for a missing property, whereas an empty value prints an empty line
        // with status 0.
        if (r.state == PropertyState::Missing) return 1;
        if (r.state == PropertyState::Damaged) {
            out << "damaged\n";
            return 3;
        }
        out << r.property.value2 << "\n";
        return 0;
    }
    if (verb == "set") {
        std::string error;
        if (dao.write(words[1], words[2], &error)) return 0;
        err << "gorgeleap-sim props: cannot write '" << words[1] << "': " << error << "\n";
        return 4;
    }
    int status = 0;
    for (const std::string& key : dao.keys()) {
        PropertyRead r = dao.read(key);
        if (r.state == PropertyState::Present) {
            // Written as a JSON string, a tab or line break inside the value is escaped, which
            // keeps one property to one line. Bytes that are not valid UTF-8 are replaced instead
            // of throwing.
            out << key << "\t" << nlohmann::json(r.property.value2).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        } else if (r.state == PropertyState::Damaged) {
            out << key << "\tdamaged\n";
            // The listing goes on past a damaged entry; the status remembers it.
            status = 3;
        }
    }
    return status;
}

}  // namespace gorge::sim
