# Bash completion for vesk-save: commands, each command's own options, the
# values of the options and the commands' fixed words, character fields and
# file names where a command takes a file (apply: the edits file). The tests
# check the options against the tool's own table.

_vesk_save()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()

    case $prev in
        --settings|-o|--output)
            compopt -o default
            return ;;
        --save-folder)
            compopt -o dirnames
            return ;;
        --create)
            mapfile -t COMPREPLY < <(compgen -W "number string" -- "$cur")
            return ;;
        --lang)
            mapfile -t COMPREPLY < <(compgen -W "ru en" -- "$cur")
            return ;;
        --wait)
            return ;;
    esac

    # The positional words before the cursor; options and their values are left out.
    local -a words=()
    local i word skip=0 dashes=0
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if ((skip)); then skip=0; continue; fi
        if ((!dashes)); then
            case $word in
                --) dashes=1; continue ;;
                --settings|-o|--output|--create|--save-folder|--wait|--lang) skip=1; continue ;;
                -[0-9]*) ;;
                -*) continue ;;
            esac
        fi
        words+=("$word")
    done

    # Each command's own options besides those every command takes.
    if [[ $cur == -* && $cur != -[0-9]* ]] && ((!dashes)); then
        local options="-h --help --version --settings --lang"
        local edits="-o --output -v --verbose --wait --single-thread"
        case ${words[0]} in
            set) options+=" $edits --create" ;;
            restore) options+=" $edits --first --bak" ;;
            apply) options+=" $edits --dry-run" ;;
            rename|retype|delete|pers|location|restriction|resave) options+=" $edits" ;;
            where) options+=" --save-folder --json" ;;
            list) options+=" --save-folder --json -z" ;;
            vars) options+=" --json" ;;
            dump) options+=" --compact" ;;
            diff) options+=" --json --backup --include-order" ;;
        esac
        mapfile -t COMPREPLY < <(compgen -W "$options --" -- "$cur")
        return
    fi

    local choices=""
    local count=${#words[@]}
    if ((count == 0)); then
        choices="dump where list vars set rename retype delete pers location restriction apply export resave backups restore diff help"
    else
        case ${words[0]}:$count in
            list:1)
                compopt -o dirnames
                return ;;
            help:1)
                choices="dump where list vars set rename retype delete pers location restriction apply export resave backups restore diff" ;;
            *:1)
                compopt -o default
                return ;;
            vars:2|set:2|rename:2|retype:2|delete:2|export:2)
                choices="global local" ;;
            retype:4)
                choices="number string" ;;
            pers:3)
                choices="money level experience nextLevelExperience skillPoints abilityPoints
                         strength agility perception intelligence impressiveness health
                         $(printf 'skill%d ' {0..9}) $(printf 'trait%d ' {0..9}) $(printf 'ability%d ' {0..38})" ;;
            location:4)
                choices="open closed" ;;
            restriction:2)
                choices="global_map map_movement" ;;
            restriction:3)
                choices="allowed forbidden" ;;
            export:3|apply:2)
                compopt -o default
                return ;;
        esac
    fi
    [[ -n $choices ]] && mapfile -t COMPREPLY < <(compgen -W "$choices" -- "$cur")
    return 0
}
complete -F _vesk_save vesk-save
